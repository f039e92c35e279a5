#!/usr/bin/env python3
"""Writes a copy of a compilation database for clang-tidy: without the ccache launcher and
without GCC's precompiled headers, which clang cannot read. Sources then also prove that they
include what they use."""
import json
import shlex
import sys
from pathlib import Path

source, target = Path(sys.argv[1]), Path(sys.argv[2])
entries = json.loads(source.read_text())
for entry in entries:
    args = shlex.split(entry.pop("command")) if "command" in entry else entry["arguments"]
    # The launcher is "cmake -E env VAR=... ccache"; the compiler comes after it.
    if "ccache" in " ".join(args[:8]):
        args = args[next(i for i, a in enumerate(args) if a.endswith("ccache")) + 1 :]
    cleaned = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg == "-include":  # only ever the precompiled header
            skip = True
            continue
        if arg == "-Winvalid-pch":
            continue
        cleaned.append(arg)
    entry["arguments"] = cleaned
target.parent.mkdir(parents=True, exist_ok=True)
target.write_text(json.dumps(entries, indent=1))
