// The looks of the catalogue's characters, their outfits, and the guard. Kept apart from the builders so that the
// designers' colours read as one table.

#include "run/CharacterModels.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

using engine::Color;

namespace {

// Splits a 0xRRGGBB literal into its three bytes and scales each to 0..1, with alpha fixed at 1.
// For 0xF28C28 the bytes are 242, 140 and 40, which gives about 0.949, 0.549 and 0.157.
constexpr Color rgb(uint32_t hex) {
    return Color(((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, 1);
}

using Look = CharacterLook;
using Outfit = std::function<void(Look&)>;

// One row of the catalogue. Outfit 0 is the base look itself and has no function here. The others
// are edits run on a copy of the base, so whatever an outfit doesn't mention carries over from it.
struct Entry {
    std::string name;
    Look base;
    std::vector<Outfit> outfits; // index 1 and up
};

// This look is the first row of the table, so it also stands in for names the table doesn't hold.
Look woodMan() {
    Look l;
    l.skin = rgb(0xF1C27D);
    l.hair = rgb(0x5A3A22);
    l.top = rgb(0xD8362B);
    l.topTrim = rgb(0xA8261E);
    l.inner = rgb(0xF2F2F2);
    l.pants = rgb(0x3A5C94);
    l.shoes = rgb(0xF4F4F4);
    l.soles = rgb(0x2B2B2B);
    l.shoeAccent = rgb(0xE23C2C);
    l.headwear = rgb(0x2C6BD3);
    l.headwearTrim = rgb(0xF4F4F4);
    l.accessory = rgb(0xF4F4F4);
    l.topStyle = Look::Top::Hoodie;
    l.hairStyle = Look::Hair::Short;
    l.headwearStyle = Look::Headwear::BackwardsCap;
    return l;
}

// The ponytail's tie is drawn in the headwear colour, so it matches the pink cups of the
// headphones. The shorts leave the calves bare, which is what lets the socks show.
Look girl() {
    Look l;
    l.skin = rgb(0xE0AC69);
    l.hair = rgb(0x2B1B12);
    l.top = rgb(0x7B3FBF);
    l.topTrim = rgb(0x5C2C94);
    l.inner = rgb(0x2EC4B6);
    l.pants = rgb(0x4A6FA5);
    l.shoes = rgb(0x2EC4B6);
    l.soles = rgb(0xF4F4F4);
    l.shoeAccent = rgb(0xFF5DA2);
    l.headwear = rgb(0xFF5DA2);
    l.headwearTrim = rgb(0x333333);
    l.accessory = rgb(0xFFFFFF);
    l.topStyle = Look::Top::Jacket;
    l.legStyle = Look::Legs::Shorts;
    l.hairStyle = Look::Hair::Ponytail;
    l.headwearStyle = Look::Headwear::Headphones;
    l.socks = true;
    return l;
}

// The accessory colour paints both the muzzle and the big ears. A vest leaves the chest and
// abdomen in the skin colour, so the top colour reaches just the panels laid over them.
Look bananaMonkey() {
    Look l;
    l.skin = rgb(0x7A4E2D);
    l.hair = rgb(0x5E3A20);
    l.top = rgb(0xF4D03F);
    l.topTrim = rgb(0xD4A017);
    l.inner = rgb(0x7A4E2D);
    l.pants = rgb(0xC0392B);
    l.shoes = rgb(0xF4D03F);
    l.soles = rgb(0x5E3A20);
    l.shoeAccent = rgb(0x27AE60);
    l.headwear = rgb(0x27AE60);
    l.headwearTrim = rgb(0xF4D03F);
    l.accessory = rgb(0xE8C9A0);
    l.topStyle = Look::Top::Vest;
    l.legStyle = Look::Legs::Shorts;
    l.hairStyle = Look::Hair::Buzz;
    l.tail = true;
    l.muzzle = true;
    l.bigEars = true;
    l.height = 0.9f;
    l.bulk = 1.08f;
    return l;
}

// On a tracksuit the trim colour draws the stripes on chest, sleeves and trouser legs as well as
// the cuffs, so changing topTrim restyles them together.
Look ten() {
    Look l;
    l.skin = rgb(0x8D5524);
    l.hair = rgb(0x1C1C1C);
    l.top = rgb(0x1F4E9E);
    l.topTrim = rgb(0xF4F4F4);
    l.inner = rgb(0xF4F4F4);
    l.pants = rgb(0x1F4E9E);
    l.shoes = rgb(0x1C1C1C);
    l.soles = rgb(0xF4F4F4);
    l.shoeAccent = rgb(0xF4F4F4);
    l.headwear = rgb(0xE74C3C);
    l.headwearTrim = rgb(0xC0392B);
    l.accessory = rgb(0xF4F4F4);
    l.topStyle = Look::Top::Tracksuit;
    l.hairStyle = Look::Hair::Afro;
    l.headwearStyle = Look::Headwear::Bandana;
    l.height = 1.06f;
    l.bulk = 0.95f;
    return l;
}

// The skirt and the hips under it both take the pants colour. The boot shafts take the shoe colour
// and the scarf the accessory colour, so neither has a field of its own.
Look rosa() {
    Look l;
    l.skin = rgb(0xF5D0B0);
    l.hair = rgb(0xB8402A);
    l.top = rgb(0x2E8B57);
    l.topTrim = rgb(0x1F6B42);
    l.inner = rgb(0xF7E7B4);
    l.pants = rgb(0x3B2F5C);
    l.shoes = rgb(0x6B3E26);
    l.soles = rgb(0x2B1B12);
    l.shoeAccent = rgb(0xD4A017);
    l.headwear = rgb(0xF7E7B4);
    l.headwearTrim = rgb(0x3B2F5C);
    l.accessory = rgb(0xF7E7B4);
    l.topStyle = Look::Top::Jacket;
    l.legStyle = Look::Legs::Skirt;
    l.hairStyle = Look::Hair::Curly;
    l.boots = true;
    l.scarf = true;
    return l;
}

// Bulk widens the torso in full but thickens limbs by its square root: 1.12 here makes the chest
// 12% wider and the arms about 6% thicker.
Look kofi() {
    Look l;
    l.skin = rgb(0x5C3A21);
    l.hair = rgb(0x161616);
    l.top = rgb(0xF28C28);
    l.topTrim = rgb(0xC96A12);
    l.inner = rgb(0x222222);
    l.pants = rgb(0x4B4B4B);
    l.shoes = rgb(0xE8E8E8);
    l.soles = rgb(0xF28C28);
    l.shoeAccent = rgb(0x222222);
    l.headwear = rgb(0x2D2D2D);
    l.headwearTrim = rgb(0xF28C28);
    l.accessory = rgb(0x222222);
    l.topStyle = Look::Top::Hoodie;
    l.hairStyle = Look::Hair::Buzz;
    l.headwearStyle = Look::Headwear::Beanie;
    l.glasses = true;
    l.bulk = 1.12f;
    return l;
}

// The accessory colour belongs to the backpack in this look; the flap and straps are darker shades
// of it.
Look mei() {
    Look l;
    l.skin = rgb(0xF3D6B8);
    l.hair = rgb(0x101018);
    l.top = rgb(0xF7D51D);
    l.topTrim = rgb(0xD9B600);
    l.inner = rgb(0x2F3B69);
    l.pants = rgb(0x2F3B69);
    l.shoes = rgb(0xD9342B);
    l.soles = rgb(0xF4F4F4);
    l.shoeAccent = rgb(0xF4F4F4);
    l.headwear = rgb(0xD9342B);
    l.headwearTrim = rgb(0xF4F4F4);
    l.accessory = rgb(0xD9342B);
    l.topStyle = Look::Top::Puffer;
    l.legStyle = Look::Legs::Long;
    l.hairStyle = Look::Hair::Bob;
    l.backpack = true;
    l.height = 0.95f;
    return l;
}

// With overalls the abdomen, bib and straps take the pants colour, while the chest and short
// sleeves take inner.
Look oskar() {
    Look l;
    l.skin = rgb(0xF6D5C0);
    l.hair = rgb(0xE8C872);
    l.top = rgb(0xF4F4F4);
    l.topTrim = rgb(0xD8D8D8);
    l.inner = rgb(0xF4F4F4);
    l.pants = rgb(0x3C6FB0);
    l.shoes = rgb(0x7A4A2A);
    l.soles = rgb(0x3A2414);
    l.shoeAccent = rgb(0xE8C872);
    l.headwear = rgb(0xC8302B);
    l.headwearTrim = rgb(0xF4F4F4);
    l.accessory = rgb(0xE8C872);
    l.topStyle = Look::Top::Overalls;
    l.hairStyle = Look::Hair::Buzz;
    l.headwearStyle = Look::Headwear::Cap;
    l.boots = true;
    l.bulk = 1.18f;
    return l;
}

// The mohawk draws its ridge in the hair colour over a stubble cap shaded from the skin. The
// eyebrows are a darker shade of the hair too, so they turn teal with it.
Look nadia() {
    Look l;
    l.skin = rgb(0xC68642);
    l.hair = rgb(0x18B5A8);
    l.top = rgb(0x1E1E1E);
    l.topTrim = rgb(0x3A3A3A);
    l.inner = rgb(0xE5375B);
    l.pants = rgb(0x2A2A3A);
    l.shoes = rgb(0x1E1E1E);
    l.soles = rgb(0x8A8A8A);
    l.shoeAccent = rgb(0xE5375B);
    l.headwear = rgb(0x1E1E1E);
    l.headwearTrim = rgb(0xE5375B);
    l.accessory = rgb(0xC0C0C0);
    l.topStyle = Look::Top::Jacket;
    l.hairStyle = Look::Hair::Mohawk;
    l.boots = true;
    l.height = 1.03f;
    return l;
}

// For the uniform, accessory is the hi-vis vest and the cap badge, inner is the reflective bands,
// and top shows at the sleeves and collar. The belly adds a sphere on the abdomen on top of the
// 1.3 bulk.
Look guard() {
    Look l;
    l.skin = rgb(0xE8B48F);
    l.hair = rgb(0x3E2A1E);
    l.top = rgb(0x22335C);
    l.topTrim = rgb(0xF2D21B);
    l.inner = rgb(0xC9CED6);
    l.pants = rgb(0x1B2847);
    l.shoes = rgb(0x151515);
    l.soles = rgb(0x0A0A0A);
    l.shoeAccent = rgb(0x151515);
    l.headwear = rgb(0x1B2847);
    l.headwearTrim = rgb(0x111111);
    l.accessory = rgb(0xF2D21B);
    l.topStyle = Look::Top::Uniform;
    l.hairStyle = Look::Hair::Short;
    l.headwearStyle = Look::Headwear::PeakedCap;
    l.moustache = true;
    l.belly = true;
    l.bulk = 1.3f;
    l.height = 1.08f;
    return l;
}

// Built on the first call and constant afterwards, so pointers to its entries stay valid until the
// program ends. The order of the rows matters: the first is the fallback of Get, and RunnerLooks
// lists names in this order.
const std::vector<Entry>& table() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> t;
        t.push_back({"WoodMan",
                     woodMan(),
                     {[](Look& l) {
                          l.top = rgb(0x3FA34D);
                          l.topTrim = rgb(0x2D7A38);
                          l.pants = rgb(0x5B5B5B);
                          l.shoes = rgb(0xF28C28);
                          l.shoeAccent = rgb(0x222222);
                          // The base wears a backwards cap, so the style has to change along with
                          // the colours. The hoodie and the short hair stay as they are.
                          l.headwearStyle = Look::Headwear::Beanie;
                          l.headwear = rgb(0x222222);
                          l.headwearTrim = rgb(0x3FA34D);
                      },
                      [](Look& l) {
                          l.topStyle = Look::Top::Puffer;
                          l.top = rgb(0xF2A900);
                          l.topTrim = rgb(0xC98A00);
                          l.pants = rgb(0x2C2C3A);
                          l.headwearStyle = Look::Headwear::Beanie;
                          l.headwear = rgb(0xC0392B);
                          l.headwearTrim = rgb(0xF4F4F4);
                          // The base has no scarf. It is drawn in the accessory colour, so the
                          // flag and that colour are set together.
                          l.scarf = true;
                          l.accessory = rgb(0xC0392B);
                      }}});
        t.push_back({"Girl",
                     girl(),
                     {[](Look& l) {
                          l.topStyle = Look::Top::TShirt;
                          l.top = rgb(0xFFD23F);
                          l.topTrim = rgb(0xE0B020);
                          l.hairStyle = Look::Hair::Bun;
                          l.headwearStyle = Look::Headwear::Cap;
                          l.headwear = rgb(0xFF5DA2);
                          l.pants = rgb(0x222222);
                      },
                      [](Look& l) {
                          l.topStyle = Look::Top::Hoodie;
                          l.top = rgb(0xA8E10C);
                          l.topTrim = rgb(0x7FB000);
                          l.hairStyle = Look::Hair::Long;
                          // Cleared on purpose: the base's headphones would otherwise carry over
                          // into this outfit.
                          l.headwearStyle = Look::Headwear::None;
                          l.glasses = true;
                          // The base's socks flag stays on, but the long trouser legs are thicker
                          // than the socks and cover them.
                          l.legStyle = Look::Legs::Long;
                          l.pants = rgb(0x2F2F4F);
                      }}});
        t.push_back({"BananaMonkey",
                     bananaMonkey(),
                     {[](Look& l) {
                          l.topStyle = Look::Top::TShirt;
                          l.top = rgb(0xF4F4F4);
                          l.topTrim = rgb(0x1F3A93);
                          l.headwearStyle = Look::Headwear::Bandana;
                          l.headwear = rgb(0xC0392B);
                          l.pants = rgb(0x1F3A93);
                      },
                      [](Look& l) {
                          l.topStyle = Look::Top::Spacesuit;
                          l.top = rgb(0xF0F0F0);
                          l.topTrim = rgb(0xF28C28);
                          l.pants = rgb(0xF0F0F0);
                          l.shoes = rgb(0xB0B0B0);
                          // A helmet makes the head builder leave out the hair and the ears, so
                          // the base's big ears need no reset here.
                          l.headwearStyle = Look::Headwear::Helmet;
                          l.headwear = rgb(0xF0F0F0);
                          l.headwearTrim = rgb(0x2A4D8F);
                          l.legStyle = Look::Legs::Long;
                          // The tail is drawn whatever the top is, so it would stick out of the
                          // suit if it were left on.
                          l.tail = false;
                      }}});
        // The row is found by the string "10", not by the name of the function that makes its
        // look.
        t.push_back({"10",
                     ten(),
                     {[](Look& l) {
                          l.top = rgb(0xD4AF37);
                          l.pants = rgb(0xD4AF37);
                          l.topTrim = rgb(0x1C1C1C);
                          l.shoeAccent = rgb(0xD4AF37);
                      },
                      [](Look& l) {
                          l.top = rgb(0x141414);
                          l.pants = rgb(0x141414);
                          l.topTrim = rgb(0x39FF14);
                          l.headwear = rgb(0x39FF14);
                          l.shoes = rgb(0x39FF14);
                      }}});
        t.push_back({"Rosa", rosa(), {[](Look& l) {
                         l.top = rgb(0x8E44AD);
                         l.topTrim = rgb(0x6C3483);
                         l.hairStyle = Look::Hair::Long;
                         // The base wears a scarf, so it must be switched off for this outfit to
                         // go without.
                         l.scarf = false;
                         // The beanie's band and bobble use headwearTrim, which stays the dark
                         // purple of the base.
                         l.headwearStyle = Look::Headwear::Beanie;
                         l.headwear = rgb(0xF7E7B4);
                     }}});
        t.push_back({"Kofi", kofi(), {[](Look& l) {
                         l.top = rgb(0x2980B9);
                         l.topTrim = rgb(0x1F6391);
                         l.headwearStyle = Look::Headwear::Headphones;
                         l.headwear = rgb(0xF4F4F4);
                         l.headwearTrim = rgb(0x2980B9);
                         l.hairStyle = Look::Hair::Afro;
                     }}});
        t.push_back({"Mei", mei(), {[](Look& l) {
                         l.topStyle = Look::Top::Hoodie;
                         l.top = rgb(0xFF8FB1);
                         l.topTrim = rgb(0xE26D93);
                         l.hairStyle = Look::Hair::Bun;
                         // The backpack goes by its own flag and does not depend on the top, so
                         // changing to a hoodie alone would keep it.
                         l.backpack = false;
                         l.legStyle = Look::Legs::Skirt;
                         l.pants = rgb(0x4B4B6B);
                         l.socks = true;
                     }}});
        t.push_back({"Oskar", oskar(), {[](Look& l) {
                         l.pants = rgb(0x556B2F);
                         // inner is the shirt under the overalls, so this is the line that turns
                         // the chest and sleeves red.
                         l.inner = rgb(0xC0392B);
                         l.top = rgb(0xC0392B);
                         l.headwearStyle = Look::Headwear::Beanie;
                         l.headwear = rgb(0x556B2F);
                     }}});
        t.push_back({"Nadia", nadia(), {[](Look& l) {
                         // Recolours the mohawk and, through the shade taken from the hair, the
                         // eyebrows.
                         l.hair = rgb(0xE5375B);
                         l.inner = rgb(0x18B5A8);
                         l.top = rgb(0x5B2A86);
                         l.topTrim = rgb(0x43206A);
                     }}});
        // No outfits, so any theme index gives the base look.
        t.push_back({"Guard", guard(), {}});
        return t;
    }();
    return entries;
}

// Compares without regard to letter case. The sizes are checked first, since std::equal is given
// no end for b and would read past a shorter one. The casts are needed because std::tolower is
// undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Scans the rows in order and returns a pointer into the static table, or null for an unknown
// name. Callers must not free it.
const Entry* find(std::string_view name) {
    for (const Entry& e : table())
        if (sameName(e.name, name)) return &e;
    return nullptr;
}

} // namespace

// Always yields a look. An unknown name falls back to the first row and still applies the index
// there, so an unknown name with index 2 gives WoodMan's second outfit.
CharacterLook CharacterLooks::Get(std::string_view lookName, int themeIndex) {
    const Entry* e = find(lookName);
    if (!e) e = &table().front();
    Look l = e->base;
    // The index counts from 1 and the vector from 0, so Rosa with index 1 runs outfits[0]. Index
    // 0, a negative one, or 2 for Rosa, who has a single outfit, leaves the base. The edit works
    // on the copy l, so the table is not changed.
    if (themeIndex >= 1 && themeIndex <= static_cast<int>(e->outfits.size())) e->outfits[themeIndex - 1](l);
    return l;
}

// Get gives no sign that it fell back, so this is the way to tell an unknown name apart.
bool CharacterLooks::Has(std::string_view lookName) {
    return find(lookName) != nullptr;
}

// Counts the base as an outfit: WoodMan gives 3, Rosa 2, Guard 1 and an unknown name 0. Valid
// theme indices therefore run from 0 to this number minus 1.
int CharacterLooks::OutfitCount(std::string_view lookName) {
    const Entry* e = find(lookName);
    return e ? 1 + static_cast<int>(e->outfits.size()) : 0;
}

// Made once from the table with the guard left out, which gives nine names. A new row shows up
// here without further work; the guard is skipped by its exact spelling.
const std::vector<std::string>& CharacterLooks::RunnerLooks() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : table())
            if (e.name != "Guard") n.push_back(e.name);
        return n;
    }();
    return names;
}
