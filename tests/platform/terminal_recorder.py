#!/usr/bin/env python3
# Runs inside a terminal emulator as the program it hosts: shows a line of text for the user to
# select, then records every byte the terminal hands it (raw mode, so that nothing is taken
# as a line or a signal on the way) and every signal it gets, one line each, to the log file
# named by its argument. "ready" is logged once the terminal shows the line and it listens.
import os
import signal
import sys
import termios
import tty

log = open(sys.argv[1], "a", buffering=1)
text = sys.argv[2] if len(sys.argv) > 2 else "Terminal words"


def note(line):
    log.write(line + "\n")
    log.flush()


def on_signal(number, _frame):
    note("signal %d" % number)


for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGTSTP, signal.SIGTERM, signal.SIGHUP,
               signal.SIGUSR1, signal.SIGUSR2, signal.SIGWINCH, signal.SIGCONT):
    signal.signal(number, on_signal)

fd = sys.stdin.fileno()
# Raw mode: Control+C and the other keys that make signals arrive as bytes, and nothing waits
# for a line's end.
tty.setraw(fd)
sys.stdout.write(text + "\r\n")
# The terminal answers a question about its cursor once it has taken in everything written
# before it: the line is on its screen then, for the user to select.
sys.stdout.write("\x1b[6n")
sys.stdout.flush()
answer = b""
while not answer.endswith(b"R"):
    try:
        byte = os.read(fd, 1)
    except InterruptedError:
        continue
    if not byte:
        break
    answer += byte
note("ready")
while True:
    try:
        data = os.read(fd, 1024)
    except InterruptedError:
        continue
    if not data:
        note("end")
        break
    note("bytes " + data.hex())
