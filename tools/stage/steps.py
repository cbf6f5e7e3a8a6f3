#!/usr/bin/env python3
"""Frames of a wire log (tools/stage/wire.py) from a mark on: every frame that moved a channel by
at least --min levels, with the time since the mark:
    tools/stage/steps.py wire.log marks.log "text of the mark" [--min 4] [--for 12]
"""
import argparse
ap = argparse.ArgumentParser()
ap.add_argument("wire"); ap.add_argument("marks"); ap.add_argument("mark")
ap.add_argument("--min", type=int, default=4); ap.add_argument("--for", dest="span", type=float, default=12)
a = ap.parse_args()
t = next(float(l.split()[0]) for l in open(a.marks) if a.mark in l)
prev = None
for l in open(a.wire):
    f = l.split(); ft = float(f[0]); lv = list(map(int, f[1:]))
    if t <= ft <= t + a.span and prev:
        d = max(abs(x - y) for x, y in zip(lv, prev))
        if d >= a.min:
            print("%6.2f s  step %3d  %s -> %s" % (ft - t, d, " ".join(map(str, prev)), " ".join(map(str, lv))))
    prev = lv
