#!/usr/bin/env python3
"""tools/launch_order reads callgrind's profiles as they are written: names given once and then
by number (from function and call lines alike), objects switched mid-file, recursion marks, and
code the profile places in no known object.

usage: launch_order_test.py
"""

import os
import sys
import tempfile
import types

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def load_tool():
    path = os.path.join(ROOT, "tools", "launch_order")
    module = types.ModuleType("launch_order")
    module.__file__ = path
    with open(path) as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


# The executable's functions are a, b (named first in a call line), c (recursive, marked '2) and
# init (in no known object); memcpy and shared are libc's.
PROFILE = """# callgrind format
version: 1
events: Ir

ob=(1) {exe}
fl=(1) ???
fn=(1) a
0 5
cob=(2) /lib/libc.so.6
cfn=(2) memcpy
calls=1 0
0 3
cob=(1)
cfn=(3) b
calls=1 0
0 4

ob=(2)
fn=(2)
0 3
fn=(4) shared
0 1

ob=(1)
fn=(3)
0 4
fn=(5) c'2
0 2
fn=(5)
0 1
fn=(6) c
0 1

ob=(3) ???
fn=(7) init
0 1
"""


def main():
    tool = load_tool()
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        exe = os.path.join(folder, "escape-room")
        open(exe, "w").close()
        profile = os.path.join(folder, "profile.out")
        with open(profile, "w") as f:
            f.write(PROFILE.format(exe=exe))
        got = tool.ran_functions(profile, os.path.realpath(exe))
        want = ["a", "b", "c", "init"]
        if got != want:
            failures.append("ran_functions gave %s, not %s" % (got, want))
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
