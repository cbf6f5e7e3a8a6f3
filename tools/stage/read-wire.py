#!/usr/bin/env python3
"""Reads a road's wire log (tools/stage/wire.py) beside its marks (tools/stage/act.sh):

    tools/stage/read-wire.py wire.log marks.log [--after 10]

For each mark: the levels on the wire just before it, then the largest one-frame step (and where)
the longest gap between frames and the longest time the frames repeated one look (a stalled tick, where
the stage should move) up to the next mark; after the last mark the same over
--after seconds, with the levels at its end.
"""
import argparse

ap = argparse.ArgumentParser()
ap.add_argument("wire")
ap.add_argument("marks")
ap.add_argument("--after", type=float, default=10.0)
a = ap.parse_args()
frames = []
for line in open(a.wire):
    f = line.split()
    if len(f) > 1:
        frames.append((float(f[0]), [int(v) for v in f[1:]]))
marks = []
for line in open(a.marks):
    t, _, text = line.strip().partition(" ")
    marks.append((float(t), text))
if not frames or not marks:
    raise SystemExit("nothing to read")


def at(t):
    last = None
    for ft, lv in frames:
        if ft > t:
            break
        last = lv
    return last


def fmt(lv):
    return " ".join("%3d" % v for v in lv) if lv else "-"


t0 = marks[0][0]
ends = [m[0] for m in marks[1:]] + [marks[-1][0] + a.after]
worst = 0
for (t, text), end in zip(marks, ends):
    span = [f for f in frames if t <= f[0] <= end]
    step, where, gap, still, since = 0, "", 0.0, 0.0, None
    prev = None
    for ft, lv in [(t, at(t))] + span:
        if prev and lv == prev[1]:
            since = prev[0] if since is None else since
            still = max(still, ft - since)
        else:
            since = None
        if prev and lv and prev[1]:
            s = max(abs(x - y) for x, y in zip(lv, prev[1]))
            if s > step:
                step = s
                where = "at +%.2f s: %s -> %s" % (ft - t, fmt(prev[1]), fmt(lv))
            gap = max(gap, ft - prev[0])
        prev = (ft, lv)
    worst = max(worst, step)
    print("%7.2f  %s" % (t - t0, text))
    print("         before: %s" % fmt(at(t)))
    print("         until +%.1f s: largest step %d %s; longest gap %.3f s; longest still %.3f s" % (end - t, step, where, gap, still))
print("%7.2f  end (+%.0f s): %s" % (ends[-1] - t0, a.after, fmt(at(ends[-1]))))
print("largest step over the road: %d" % worst)
