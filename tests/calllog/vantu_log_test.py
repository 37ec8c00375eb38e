#!/usr/bin/env python3
"""vantu-log against a log of every kind of row: its CSV and JSON read back by
Python's own csv and json modules, its search and its exit statuses."""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
LOG = (b"04/18/26\t 7:26 pm\t555-123-4567\tSMITH, \"JOHN\"\n"
       b"     Paged 555-123-4567\n"
       b"04/19/26\t12:05 am\tPRIVATE\tPRIVATE\r\n"
       b"\n"
       b"04/20/26\t 1:15 pm\t555-9876\tM\xdcLLER\nLINE\n"
       b"hand edited line\n"
       b"04/21/26\t 9:00 am\t555-1111\tTWO\r\nLINES")
CALLS = [["2026-04-18", "19:26", "555-123-4567", 'SMITH, "JOHN"'],
         ["2026-04-19", "00:05", "PRIVATE", "PRIVATE"],
         ["2026-04-20", "13:15", "555-9876", "M\u00dcLLER"],
         ["2026-04-21", "09:00", "555-1111", "TWO"]]
failures = []


def run(*args, home=None):
    env = dict(os.environ)
    if home:
        env["XDG_DATA_HOME"] = home
    return subprocess.run([PROGRAM, *args], capture_output=True, env=env)


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


with tempfile.TemporaryDirectory() as folder:
    log = os.path.join(folder, "calls.log")
    with open(log, "wb") as f:
        f.write(LOG)

    out = run("export", log)
    check("csv status", out.returncode, 0)
    check("csv line ends", out.stdout.count(b"\r\n"), 5)
    rows = list(csv.reader(io.StringIO(out.stdout.decode("utf-8"), newline="")))
    check("csv header", rows[0][:4], ["date", "time", "number", "name"])
    check("csv calls", rows[1:], CALLS)

    out = run("export", "--format", "json", log)
    check("json status", out.returncode, 0)
    records = json.loads(out.stdout.decode("utf-8"))
    check("json calls", [[r["date"], r["time"], r["number"], r["name"]] for r in records], CALLS)
    check("json of no calls", json.loads(run("export", "--format=json", os.devnull).stdout or b"null"), None)

    out = run("search", "555-123-4567", log)
    check("search status", out.returncode, 0)
    check("search rows as in the file", out.stdout,
          b"04/18/26\t 7:26 pm\t555-123-4567\tSMITH, \"JOHN\"\n     Paged 555-123-4567\n")
    check("search digits", run("search", "5551234", log).stdout,
          b"04/18/26\t 7:26 pm\t555-123-4567\tSMITH, \"JOHN\"\n")
    check("search latin-1", run("search", "m\u00fcller", log).stdout, b"04/20/26\t 1:15 pm\t555-9876\tM\xdcLLER\n")
    check("no match", run("search", "nobody", log).returncode, 1)

    out = run("stats", log)
    check("stats status", out.returncode, 0)
    check("stats withheld", b"Withheld: 1 (25%)" in out.stdout, True)

    # The user's DEFAULT.LOG when no file is named.
    os.makedirs(os.path.join(folder, "data", "vantu"))
    with open(os.path.join(folder, "data", "vantu", "DEFAULT.LOG"), "wb") as f:
        f.write(LOG)
    check("default log", run("search", "private", home=os.path.join(folder, "data")).stdout,
          b"04/19/26\t12:05 am\tPRIVATE\tPRIVATE\n")

    for args in (["export", os.path.join(folder, "missing.log")], ["stats", folder], [], ["frob"],
                 ["search"], ["export", "--format", "xml", log], ["stats", "--format", "json", log],
                 ["export", log, log], ["--bogus"]):
        out = run(*args)
        check(f"status of {args}", out.returncode, 2)
        check(f"reason for {args}", out.stderr.startswith(b"vantu-log: "), True)
    check("help", run("--help").stdout.startswith(b"Usage: vantu-log"), True)

if failures:
    print("\n".join(failures))
    sys.exit(1)
