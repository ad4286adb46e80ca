#!/usr/bin/env python3
"""The sample game's sounds are what tools/make_sounds makes, and the clips say so.

usage: make_sounds_test.py WORK_DIR

Runs the tool into WORK_DIR and checks that every file it writes is byte for byte the one under
content/sounds/ (the tool was run after its last change, and nothing was edited by hand), that
every AudioClip of the content names one of them, with the `length` the tool printed, and that
the set stays under 2 MB.
"""

import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")


def clips():
    """(file of the content, clip name, sound file, length) of every AudioClip asset."""
    for folder, _, files in os.walk(CONTENT):
        for name in files:
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                document = json.load(f)
            if not isinstance(document, dict):
                continue
            for asset in document.get("assets", []):
                if asset.get("type") == "AudioClip":
                    fields = asset.get("fields", {})
                    yield os.path.relpath(path, CONTENT), asset.get("name"), fields.get("file"), fields.get("length")


def main():
    work = sys.argv[1]
    shutil.rmtree(work, ignore_errors=True)
    made = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_sounds"), work],
                          check=True, capture_output=True, text=True).stdout.splitlines()
    lengths = {}
    for line in made[:-1]:
        name, seconds = line.rsplit(" ", 1)
        lengths["sounds/" + name] = float(seconds)

    faults = []
    total = 0
    for name in sorted(lengths):
        fresh = os.path.join(work, name[len("sounds/"):])
        shipped = os.path.join(CONTENT, name)
        total += os.path.getsize(fresh)
        if not os.path.exists(shipped):
            faults.append(f"{name}: made by the tool but not in content/ (run tools/make_sounds)")
            continue
        with open(fresh, "rb") as a, open(shipped, "rb") as b:
            if a.read() != b.read():
                faults.append(f"{name}: differs from what the tool makes (run tools/make_sounds)")
    for where, clip, file, length in clips():
        if file not in lengths:
            faults.append(f"{where}: clip {clip}: {file} is not made by tools/make_sounds")
        elif not isinstance(length, (int, float)) or abs(length - lengths[file]) > 0.005:
            faults.append(f"{where}: clip {clip}: length {length}, but {file} lasts {lengths[file]:.3f} s")
    if total >= 2 * 1024 * 1024:
        faults.append(f"the sounds take {total} bytes, over 2 MB")

    for fault in faults:
        print("FAILED:", fault)
    print(f"{len(lengths)} sounds checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
