/*
 * Turns argv into a CommandLine in one pass from left to right. Problems are collected in errors
 * instead of ending the parse, so one start can report several. Options with a value fetch it
 * through need, which also moves the loop past it, and numbers go through parseNumber.
 */
#include "CommandLine.h"

#include "world/PowerupDebugStart.h"

#include <charconv>
#include <cstring>

namespace {
// True only when the whole string is one number that fits T. The check for the closing zero
// rejects a tail: "12x" fails, although out already holds 12 by then, so callers must go by the
// result.
template <class T> bool parseNumber(const char* s, T& out) {
    auto r = std::from_chars(s, s + std::strlen(s), out);
    return r.ec == std::errc() && *r.ptr == 0;
}
} // namespace

const char* CommandLine::Usage() {
    return "usage: runner [--headless] [--frames N] [--seed S] [--data-dir DIR] [--autoplay] [--runs N]\n"
           "              [--screenshot FILE --at-frame N] [--size WxH] [--render-ui TEMPLATE]\n"
           "              [--city NAME] [--powerup jetpack|headstart|springjump|boundjump|speedup|wallwalk]\n"
           "              [--services-debug] [--fps]\n";
}

CommandLine CommandLine::Parse(int argc, char** argv) {
    CommandLine c;
    // Takes i by reference so that the value is not read again as an option. The next argument is
    // taken whatever it looks like: "--city --fps" makes "--fps" the city.
    auto need = [&](int& i, const char* opt) -> const char* {
        if (i + 1 >= argc) {
            c.errors.push_back(std::string(opt) + " needs a value");
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--autoplay") {
            c.autoplay = true;
        } else if (a == "--services-debug") {
            c.servicesDebug = true;
        } else if (a == "--fps") {
            c.showFps = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--frames") {
            // Negative counts are refused because -1 is the field's default and means that no
            // count was given.
            if (auto v = need(i, "--frames"); v && (!parseNumber(v, c.frames) || c.frames < 0))
                c.errors.push_back("bad --frames (expected a count of 0 or more)");
        } else if (a == "--runs") {
            if (auto v = need(i, "--runs"); v && (!parseNumber(v, c.runs) || c.runs < 0))
                c.errors.push_back("bad --runs (expected a count of 0 or more)");
        } else if (a == "--seed") {
            // Parsed into a local so that a bad value leaves c.seed empty. A seed of 0 still
            // counts as given, since the optional tells the two apart.
            uint32_t s = 0;
            if (auto v = need(i, "--seed"); v) {
                if (parseNumber(v, s))
                    c.seed = s;
                else
                    c.errors.push_back("bad --seed");
            }
        } else if (a == "--data-dir") {
            if (auto v = need(i, "--data-dir")) c.dataDir = v;
        } else if (a == "--screenshot") {
            if (auto v = need(i, "--screenshot")) c.screenshot = v;
        } else if (a == "--at-frame") {
            if (auto v = need(i, "--at-frame"); v && (!parseNumber(v, c.screenshotFrame) || c.screenshotFrame < 0))
                c.errors.push_back("bad --at-frame");
        } else if (a == "--city") {
            if (auto v = need(i, "--city")) c.city = v;
        } else if (a == "--powerup") {
            if (auto v = need(i, "--powerup")) {
                c.powerup = v;
                if (!PowerupDebugStart::Parse(c.powerup))
                    c.errors.push_back("unknown --powerup " + c.powerup + " (one of " + PowerupDebugStart::Names() +
                                       ")");
            }
        } else if (a == "--render-ui") {
            if (auto v = need(i, "--render-ui")) c.renderUi = v;
        } else if (a == "--size") {
            if (auto v = need(i, "--size")) {
                std::string s = v;
                // "540x960" splits at the first x into 540 and 960. "540x" fails on the empty
                // height, and "540x960x2" fails because the height part has a tail.
                size_t x = s.find('x');
                if (x == std::string::npos || !parseNumber(s.substr(0, x).c_str(), c.width) ||
                    !parseNumber(s.substr(x + 1).c_str(), c.height) || c.width <= 0 || c.height <= 0)
                    c.errors.push_back("bad --size (expected WxH)");
            }
        } else {
            c.errors.push_back("unknown option " + a);
        }
    }
    return c;
}
