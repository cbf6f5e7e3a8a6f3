#!/usr/bin/env python3
"""Logs every ArtDmx frame of universe 0 on 127.0.0.1 with its wall-clock time (so that the
driver's marks, also in wall-clock time, line up with it):

    tools/stage/wire.py [--channels 1-12] > wire.log

Line: "<unix time> <levels of the channels>". Stop it by its process id.
"""
import argparse
import socket
import struct
import sys
import time

ap = argparse.ArgumentParser()
ap.add_argument("--channels", default="1-12")
ap.add_argument("--universe", type=int, default=0)
a = ap.parse_args()
first, _, last = a.channels.partition("-")
first, last = int(first), int(last or first)
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
sock.bind(("127.0.0.1", 6454))
while True:
    data, _ = sock.recvfrom(1024)
    if len(data) < 18 or data[:8] != b"Art-Net\x00" or struct.unpack_from("<H", data, 8)[0] != 0x5000:
        continue
    if struct.unpack_from("<H", data, 14)[0] != a.universe:
        continue
    length = struct.unpack_from(">H", data, 16)[0]
    dmx = data[18:18 + length]
    levels = [dmx[c - 1] if c <= len(dmx) else 0 for c in range(first, last + 1)]
    sys.stdout.write("%.3f %s\n" % (time.time(), " ".join(str(v) for v in levels)))
    sys.stdout.flush()
