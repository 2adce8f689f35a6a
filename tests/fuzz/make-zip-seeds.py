#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_zip_extract: small archives (first byte even) and entry lists
for the target to pack (first byte odd: kind byte, name, tab, bytes, entries split by NUL); and
the damaged archives under tests/fixtures/bad/ that its findings left."""
import io
import os
import stat
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "corpus", "fuzz_zip_extract")
BAD = os.path.join(HERE, "..", "fixtures", "bad")


def archive(entries, method=zipfile.ZIP_DEFLATED):
    """entries: (name, bytes, unix mode or None)"""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = method
            if mode is not None:
                info.create_system = 3
                info.external_attr = mode << 16
            z.writestr(info, data)
    return b"\x00" + out.getvalue()


def entry_list(entries):
    """entries: (kind, name, bytes); kind 0 file, 1 folder (+8: added as a folder), 2 link,
    3 device; +16 no Unix mode. The kind byte gets bit 5 so it is never the NUL
    that ends an entry."""
    return b"\x01" + b"\x00".join(bytes([kind | 32]) + name + b"\t" + data for kind, name, data in entries)


SEEDS = {
    "pages.zip.bin": archive([("a.txt", b"alpha", stat.S_IFREG | 0o644),
                              ("sub/dir/b.txt", b"beta" * 20, stat.S_IFREG | 0o644),
                              ("empty/", b"", stat.S_IFDIR | 0o755)]),
    "stored.zip.bin": archive([("page.png", bytes(range(64)), None)], zipfile.ZIP_STORED),
    "escapes.zip.bin": archive([("../evil.txt", b"evil", None), ("/abs.txt", b"abs", None),
                                ("sub\\..\\..\\win.txt", b"win", None), ("C:/drive.txt", b"d", None),
                                ("link", b"/etc/passwd", stat.S_IFLNK | 0o777)]),
    "through_links.zip.bin": archive([("linked/x.txt", b"through the folder link", None),
                                      ("kept.txt", b"replaced", None)]),
    "entries.bin": entry_list([(4, b"a.txt", b"alpha"), (9, b"sub/", b""), (0, b"sub/b.txt", b"beta"),
                               (2, b"link", b"../outside"), (0, b"./c/./d.txt", b"dots")]),
    "entries_clash.bin": entry_list([(0, b"a", b"file"), (0, b"a/b", b"below a file"), (1, b"c", b"dir with bytes"),
                                     (3, b"dev", b""), (16, b"linked/y", b"no mode"), (0, b"kept.txt", b"x")]),
}


# An entry named like the temporary of a later entry, which that entry's write would remove.
FIXTURES = {
    "zip_temporary_name.zip": archive([(".unzipping-1", b"first", None), ("b.txt", b"second", None)])[1:],
}


def write(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    print("wrote %d files to %s" % (len(files), os.path.normpath(folder)), file=sys.stderr)


def main():
    write(FOLDER, SEEDS)
    write(BAD, FIXTURES)


if __name__ == "__main__":
    main()
