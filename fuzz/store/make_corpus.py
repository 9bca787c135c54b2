#!/usr/bin/env python3
"""Writes the store fuzz target's seed corpus: stores as the game leaves them (also with
a write-ahead log, as a killed process does) and files that are not stores."""
import os
import shutil
import sqlite3
import tempfile

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
SCHEMA = ("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
          "WITHOUT ROWID")
ROWS = [("best", 0, 1234), ("time", 1, 0.5), ("name", 2, "Plonkit"), ("turorial", 0, 1),
        ("big", 0, 2147483647), ("nan", 1, None), ("blob", 2, b"\xff\xfe bytes")]


def store(rows, schema=SCHEMA, wal_rows=None):
    """The bytes of a store file, and of its log when wal_rows are committed last."""
    tmp = tempfile.mkdtemp()
    path = os.path.join(tmp, "prefs.db")
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute(schema)
    if rows:
        db.executemany("INSERT INTO kv VALUES(?, ?, ?)", rows)
    wal = b""
    if wal_rows:
        db.execute("PRAGMA wal_autocheckpoint=0")
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        db.executemany("INSERT OR REPLACE INTO kv VALUES(?, ?, ?)", wal_rows)
        # Copy while the connection is open: the log is still there, as after a kill.
        with open(path + "-wal", "rb") as f:
            wal = f.read()
        with open(path, "rb") as f:
            main = f.read()
        db.close()
    else:
        db.close()
        with open(path, "rb") as f:
            main = f.read()
    shutil.rmtree(tmp)
    return main + (b"\n--wal--\n" + wal if wal else b"")


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


os.makedirs(HERE, exist_ok=True)
write("empty_store.db", store([]))
write("values.db", store(ROWS))
write("values_with_log.db", store(ROWS[:3], wal_rows=[("best", 0, 99), ("late", 2, "after")]))
write("bad_types.db", store([("t", 7, 1), ("i", 0, "text"), ("f", 1, "x"), ("o", 0, 1 << 40)]))
write("other_table.db", store([], schema="CREATE TABLE kv(a, b)"))
write("no_primary_key.db", store(ROWS[:3], schema="CREATE TABLE kv(key TEXT, type INTEGER, value)"))
write("not_a_store.txt", b"best=1234\nname=Plonkit\n")
write("truncated.db", store(ROWS)[:1500])
