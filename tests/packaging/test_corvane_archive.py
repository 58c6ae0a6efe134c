#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""cmake/corvane_archive.py: two packages that differ only in what the builder's disk,
user, clock and umask put into them come out as the same bytes, their contents kept.

Usage: test_corvane_archive.py SCRIPT
"""
import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else "cmake/corvane_archive.py"
EPOCH = 1797184216  # 2026-12-13 17:50:16 UTC


def fix(path, epoch=EPOCH, zone="UTC"):
    env = dict(os.environ, TZ=zone)
    subprocess.run([sys.executable, SCRIPT, path, str(epoch)], check=True, env=env)


def builder_zip(path, order, date, mode, extra):
    """A zip as a builder's tools write it: its own order, times, modes and fields."""
    members = {"corvane.exe": b"MZ" + bytes(range(256)) * 40, "README.txt": b"Read me\r\n",
               "LICENSE.txt": b"MIT\r\n"}
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("docs/", date_time=date), b"")
        for name in order:
            info = zipfile.ZipInfo(name, date_time=date)
            info.external_attr = mode << 16
            info.extra = extra
            info.compress_type = zipfile.ZIP_STORED
            z.writestr(info, members[name])
    return members


def ar_member(name, data, mtime, owner, mode):
    header = (name.ljust(16) + str(mtime).ljust(12) + str(owner).ljust(6) +
              str(owner).ljust(6) + mode.ljust(8) + str(len(data)).ljust(10) + "`\n")
    return header.encode() + data + (b"\n" if len(data) % 2 else b"")


def builder_deb(path, mtime, owner, mode):
    members = [("debian-binary", b"2.0\n"), ("control.tar.gz", b"c" * 7),
               ("data.tar.gz", b"d" * 11)]
    with open(path, "wb") as deb:
        deb.write(b"!<arch>\n")
        for name, data in members:
            deb.write(ar_member(name, data, mtime, owner, mode))
    return members


def read_ar(path):
    with open(path, "rb") as deb:
        blob = deb.read()
    assert blob[:8] == b"!<arch>\n"
    offset, members = 8, []
    while offset < len(blob):
        header = blob[offset:offset + 60].decode()
        size = int(header[48:58])
        members.append((header[:16].strip(), header[16:28].strip(), header[28:34].strip(),
                        header[34:40].strip(), header[40:48].strip(),
                        blob[offset + 60:offset + 60 + size]))
        offset += 60 + size + size % 2
    return members


class ZipTest(unittest.TestCase):
    def test_two_builders_zips_become_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as folder:
            one, other = os.path.join(folder, "one.zip"), os.path.join(folder, "other.zip")
            members = builder_zip(one, ["README.txt", "corvane.exe", "LICENSE.txt"],
                                  (2026, 12, 13, 21, 0, 4), 0o100664,
                                  struct.pack("<HHI", 0x7875, 4, 1000))
            builder_zip(other, ["corvane.exe", "LICENSE.txt", "README.txt"],
                        (2027, 1, 2, 3, 4, 6), 0o100600, b"")
            fix(one, zone="UTC")
            fix(other, zone="Pacific/Kiritimati")
            with open(one, "rb") as a, open(other, "rb") as b:
                self.assertEqual(a.read(), b.read())
            with zipfile.ZipFile(one) as z:
                infos = z.infolist()
                self.assertEqual([i.filename for i in infos],
                                 ["LICENSE.txt", "README.txt", "corvane.exe"])  # bytes order
                for info in infos:
                    # In UTC whatever the zone; EPOCH's seconds are even, as a zip's are.
                    self.assertEqual(info.date_time, tuple(time.gmtime(EPOCH)[:6]))
                    self.assertEqual(info.extra, b"")
                    self.assertEqual(info.create_system, 3)
                    self.assertEqual(z.read(info), members[info.filename])
                modes = {i.filename: i.external_attr >> 16 for i in infos}
                self.assertEqual(modes, {"LICENSE.txt": 0o100644, "README.txt": 0o100644,
                                         "corvane.exe": 0o100755})

    def test_a_time_before_1980_takes_the_earliest_a_zip_holds(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "old.zip")
            builder_zip(path, ["README.txt"], (2026, 1, 1, 0, 0, 0), 0o100644, b"")
            fix(path, epoch=0)
            with zipfile.ZipFile(path) as z:
                self.assertEqual(z.infolist()[0].date_time, (1980, 1, 1, 0, 0, 0))


class DebTest(unittest.TestCase):
    def test_ar_headers_take_fixed_time_owner_and_mode_and_keep_the_data(self):
        with tempfile.TemporaryDirectory() as folder:
            one, other = os.path.join(folder, "one.deb"), os.path.join(folder, "other.deb")
            members = builder_deb(one, 1800000000, 1000, "100664")
            builder_deb(other, EPOCH, 0, "100644")
            fix(one)
            fix(other)
            with open(one, "rb") as a, open(other, "rb") as b:
                self.assertEqual(a.read(), b.read())
            self.assertEqual(read_ar(one), [(name, str(EPOCH), "0", "0", "100644", data)
                                            for name, data in members])

    def test_a_file_that_is_no_ar_archive_is_refused_untouched(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "not.deb")
            with open(path, "wb") as deb:
                deb.write(b"PK\x03\x04 not an ar archive")
            with self.assertRaises(subprocess.CalledProcessError):
                subprocess.run([sys.executable, SCRIPT, path, str(EPOCH)], check=True,
                               stderr=subprocess.DEVNULL)
            with open(path, "rb") as deb:
                self.assertEqual(deb.read(), b"PK\x03\x04 not an ar archive")


if __name__ == "__main__":
    unittest.main()
