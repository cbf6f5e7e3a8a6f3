#!/usr/bin/env python3
"""A JACK MIDI keyboard driven from a pipe: a client "stage-keys" with one MIDI output "out".

    tools/stage/jack-keys.py FIFO

Each line written to FIFO is "NOTE" (a key struck: note on, velocity 100, then its note off 0.1 s
later), "on NOTE [VELOCITY]" (a key held down, velocity 127 unless given), "off NOTE" (let go) or "cc N V". Every message sent is logged to stdout with its time. Standard library only (libjack
through ctypes); the server is the one JACK_DEFAULT_SERVER names.
"""
import ctypes
import os
import sys
import threading
import time

jack = ctypes.CDLL("libjack.so.0")
jack.jack_client_open.restype = ctypes.c_void_p
jack.jack_client_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
jack.jack_port_register.restype = ctypes.c_void_p
jack.jack_port_register.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_ulong, ctypes.c_ulong]
jack.jack_port_get_buffer.restype = ctypes.c_void_p
jack.jack_port_get_buffer.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
jack.jack_midi_clear_buffer.argtypes = [ctypes.c_void_p]
jack.jack_midi_event_write.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_char_p, ctypes.c_size_t]
jack.jack_activate.argtypes = [ctypes.c_void_p]
jack.jack_set_process_callback.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]

PROCESS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_uint32, ctypes.c_void_p)
queue = []
lock = threading.Lock()
start = time.monotonic()


def main():
    status = ctypes.c_int(0)
    client = jack.jack_client_open(b"stage-keys", 1, ctypes.byref(status))  # JackNoStartServer
    if not client:
        sys.exit("no JACK server (status %d)" % status.value)
    port = jack.jack_port_register(client, b"out", b"8 bit raw midi", 0x2, 0)  # JackPortIsOutput

    def process(frames, _arg):
        buf = jack.jack_port_get_buffer(port, frames)
        jack.jack_midi_clear_buffer(buf)
        with lock:
            todo = queue[:]
            del queue[:]
        for msg in todo:
            jack.jack_midi_event_write(buf, 0, msg, len(msg))
        return 0

    cb = PROCESS(process)
    jack.jack_set_process_callback(client, ctypes.cast(cb, ctypes.c_void_p), None)
    jack.jack_activate(client)
    print("stage-keys:out ready", flush=True)

    def send(msg):
        with lock:
            queue.append(bytes(msg))
        print("%9.3f sent %s" % (time.monotonic() - start, " ".join("%02x" % b for b in msg)), flush=True)

    fifo = sys.argv[1]
    while True:
        with open(fifo) as f:
            for line in f:
                w = line.split()
                if not w:
                    continue
                if w[0] == "cc":
                    send([0xB0, int(w[1]), int(w[2])])
                elif w[0] == "on":
                    send([0x90, int(w[1]), int(w[2]) if len(w) > 2 else 127])
                elif w[0] == "off":
                    send([0x80, int(w[1]), 0])
                else:
                    n = int(w[0])
                    send([0x90, n, 100])
                    time.sleep(0.1)
                    send([0x80, n, 0])


if __name__ == "__main__":
    main()
