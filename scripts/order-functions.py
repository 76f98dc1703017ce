#!/usr/bin/env python3
"""Writes cmake/run-order.ld: the functions a session runs, laid out together at the start of the program's code.

A run executes about half of the program's code, spread over nearly all of it; the kernel maps code in 64 KB
windows, so nearly all of it ends up resident. Laid out together, the code that runs takes few windows and the rest
is never mapped. Functions missing from the list still work, they just sit with the rest.

Usage: scripts/order-functions.py PROGRAM PROFILE... > cmake/run-order.ld
  PROGRAM  a build of the program (its symbol table gives each function's aliases)
  PROFILE  callgrind outputs made with --demangle=no, e.g.
           valgrind --tool=callgrind --demangle=no --callgrind-out-file=P build/src/app/runner --headless --autoplay
           valgrind --tool=callgrind --demangle=no --smc-check=all --callgrind-out-file=P build/src/app/runner --autoplay --frames 900
"""
import collections
import os
import re
import subprocess
import sys


def executed(profile, program):
    """Functions of the program's own object in a callgrind output, with their own cost."""
    objects, functions, cost = {}, {}, collections.Counter()
    current, in_program, skip = None, False, False
    for line in open(profile, errors="replace"):
        if skip:
            skip = False
            continue
        m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?", line)
        if m:
            kind, i, name = m.groups()
            if name:
                objects[i] = name.strip()
            if kind == "ob":
                in_program = os.path.basename(objects.get(i, "")) == program
            continue
        m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?", line)
        if m:
            kind, i, name = m.groups()
            if name:
                functions[i] = name.strip()
            if kind == "fn":
                current = i if in_program else None
                if current:
                    cost[current] += 0
            continue
        if line.startswith("calls="):
            skip = True  # the next line is the call's inclusive cost
            continue
        if current and line[:1] in "0123456789+-*":
            parts = line.split()
            if len(parts) >= 2 and parts[1].isdigit():
                cost[current] += int(parts[1])
    out = collections.Counter()
    for i, c in cost.items():
        name = re.sub(r"'\d+$", "", functions.get(i, ""))  # recursion depth
        if name:
            out[name] += c
    return out


def main():
    program = sys.argv[1]
    cost = collections.Counter()
    for profile in sys.argv[2:]:
        cost.update(executed(profile, os.path.basename(program)))
    # Aliases share an address (a constructor's C1 is its C2, whose name the section has).
    by_address, address_of = collections.defaultdict(list), {}
    nm = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True).stdout
    for line in nm.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTwW":
            address_of[parts[2]] = parts[0]
            by_address[parts[0]].append(parts[2])
    seen, order = set(), []
    for name, _ in sorted(cost.items(), key=lambda kv: (-kv[1], kv[0])):
        if name == "main" or name.endswith(".cold"):
            continue
        for alias in by_address.get(address_of.get(name), [name]):
            if alias not in seen and re.fullmatch(r"[A-Za-z0-9_.$]+", alias):
                seen.add(alias)
                order.append(alias)
    print("/* Made by scripts/order-functions.py: the functions a session runs, busiest first. */")
    print("SECTIONS\n{\n  .text.run :\n  {")
    for name in order:
        print(f"    *(.text.{name})")
    print("  }\n}\nINSERT BEFORE .text;")


main()
