#!/usr/bin/env python3
"""Packs the web site's files into the first pack (before the start) and the later pack (in the
background), by the rules of packs.txt, and lists the later pack's files in /assets/late.json
inside the first pack (an image with its pixel size), so the game knows what is still coming.

Usage: pack.py RULES FIRST_OUT LATER_OUT SRC@DEST...   (SRC a folder, DEST its path in the site)
       pack.py --all OUT SRC@DEST...                    (every file in one pack, no late list)

A pack: the 8 bytes "PLTPACK1", a 4-byte little-endian length, that many bytes of a JSON list
[{"path": "/assets/art/x.png", "size": 123}, ...], then the files' bytes in the list's order.
"""
import fnmatch
import json
import os
import struct
import sys


def glob_match(path, pattern):
    # fnmatch's * already spans "/"; ** reads the same.
    return fnmatch.fnmatchcase(path, pattern.replace("**", "*"))


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return list(struct.unpack(">II", data[16:24]))


def write_pack(path, files):
    index = [{"path": "/" + name, "size": len(data)} for name, data in files]
    head = json.dumps(index, separators=(",", ":")).encode()
    with open(path, "wb") as out:
        out.write(b"PLTPACK1" + struct.pack("<I", len(head)) + head)
        for _, data in files:
            out.write(data)


def read_folders(folders):
    files = {}
    for folder in folders:
        src, dest = folder.split("@", 1)
        for root, _, names in os.walk(src):
            for name in names:
                full = os.path.join(root, name)
                rel = os.path.relpath(full, src).replace(os.sep, "/")
                with open(full, "rb") as f:
                    files[f"{dest.strip('/')}/{rel}"] = f.read()
    return files


def main():
    if sys.argv[1] == "--all":
        out, *folders = sys.argv[2:]
        files = read_folders(folders)
        write_pack(out, [(n, files[n]) for n in sorted(files)])
        return
    rules_path, first_out, later_out, *folders = sys.argv[1:]
    rules = []
    for line in open(rules_path, encoding="utf-8"):
        line = line.strip()
        if line and not line.startswith("#"):
            kind, pattern = line.split(None, 1)
            if kind not in ("first", "not", "later"):
                sys.exit(f"pack.py: {rules_path}: unknown rule '{kind}'")
            rules.append((kind, pattern))
    files = read_folders(folders)

    def first(name):
        inside = False
        for kind, pattern in rules:
            if kind == "first" and glob_match(name, pattern):
                inside = True
            elif kind == "not" and glob_match(name, pattern):
                inside = False
        return inside

    later_rules = [pattern for kind, pattern in rules if kind == "later"]

    def later_rank(name):
        for i, pattern in enumerate(later_rules):
            if glob_match(name, pattern):
                return i
        return len(later_rules)

    first_names = sorted(n for n in files if first(n))
    later_names = sorted((n for n in files if not first(n)), key=lambda n: (later_rank(n), n))
    late = {}
    for name in later_names:
        size = png_size(files[name]) if name.endswith(".png") else None
        late["/" + name] = size or []
    late_json = json.dumps(late, indent=0, sort_keys=True).encode()
    write_pack(first_out, [(n, files[n]) for n in first_names] + [("assets/late.json", late_json)])
    write_pack(later_out, [(n, files[n]) for n in later_names])
    print(f"pack.py: first pack {len(first_names)} files, {sum(len(files[n]) for n in first_names)} bytes; "
          f"later pack {len(later_names)} files, {sum(len(files[n]) for n in later_names)} bytes")


if __name__ == "__main__":
    main()
