#!/usr/bin/env python3
"""Writes a copy of a compilation database for clang-tidy: without the ccache launcher and
without GCC's precompiled headers, which clang cannot read, and with one entry per source where
the build compiles sources in unity batches. Sources then also prove that they include what they
use, each on its own."""
import json
import re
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
        if arg in ("-Winvalid-pch", "-Wno-subobject-linkage"):  # GCC's own, unknown to clang
            continue
        cleaned.append(arg)
    entry["arguments"] = cleaned

def per_source(entries):
    """Yields each entry, a unity batch replaced by one entry per source it includes."""
    seen = set()
    for entry in entries:
        batch = Path(entry["directory"], entry["file"])
        if batch.suffix == ".cxx" and batch.parent.name == "Unity":
            files = re.findall(r'^#include "([^"]+)"', batch.read_text(), re.M)
        else:
            files = [entry["file"]]
        for file in files:
            if file in seen:
                continue
            seen.add(file)
            args = [file if a == entry["file"] else a for a in entry["arguments"]]
            yield dict(entry, file=file, arguments=args)


entries = list(per_source(entries))
target.parent.mkdir(parents=True, exist_ok=True)
target.write_text(json.dumps(entries, indent=1))
