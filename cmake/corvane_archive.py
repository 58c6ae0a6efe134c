#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Puts a package into a form that depends on its members' names and bytes alone.

Usage: corvane_archive.py PACKAGE EPOCH

A .zip is written again: members sorted by name, each dated EPOCH (seconds since
1970, as UTC: a zip's date has no zone, and 1980 is its earliest), Unix modes 0755
for programs and 0644 for the rest, no extra fields (no owner, no access or change
time), deflated at level 9. Folders are kept only as the paths of their files.

A .deb keeps its bytes but for the headers of its ar members (debian-binary and the
two tarballs), which take the modes of files on the builder's disk, and so the
builder's umask: they get mode 0644, owner 0 and time EPOCH.
"""
import os
import sys
import time
import zipfile


def fix_zip(path: str, epoch: int) -> None:
    date = time.gmtime(max(epoch, 315532800))[:6]  # 1980-01-01, the earliest a zip holds
    with zipfile.ZipFile(path) as old:
        members = [(info.filename, info.external_attr >> 16, old.read(info))
                   for info in old.infolist() if not info.is_dir()]
    members.sort(key=lambda member: member[0].encode())
    temporary = path + ".tmp"
    with zipfile.ZipFile(temporary, "w") as new:
        for name, mode, data in members:
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 3  # Unix: the modes below count
            executable = mode & 0o111 or name.lower().endswith(".exe")
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(info, data, compresslevel=9)
    os.replace(temporary, path)


def fix_deb(path: str, epoch: int) -> None:
    # ar: "!<arch>\n", then per member a 60-byte header (name 16, time 12, owner 6,
    # group 6, mode 8, size 10, "`\n") and the data, padded to an even length.
    with open(path, "r+b") as deb:
        if deb.read(8) != b"!<arch>\n":
            sys.exit(f"{path}: not an ar archive")
        offset = 8
        size_of_file = os.fstat(deb.fileno()).st_size
        while offset < size_of_file:
            deb.seek(offset)
            header = bytearray(deb.read(60))
            if len(header) != 60 or header[58:60] != b"`\n":
                sys.exit(f"{path}: damaged ar header at {offset}")
            size = int(header[48:58].decode().strip())
            header[16:28] = str(epoch).encode().ljust(12)
            header[28:34] = b"0".ljust(6)
            header[34:40] = b"0".ljust(6)
            header[40:48] = b"100644".ljust(8)
            deb.seek(offset)
            deb.write(header)
            offset += 60 + size + (size & 1)


def main() -> None:
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        sys.exit("usage: corvane_archive.py PACKAGE EPOCH")
    path, epoch = sys.argv[1], int(sys.argv[2])
    if path.endswith(".zip"):
        fix_zip(path, epoch)
    elif path.endswith(".deb"):
        fix_deb(path, epoch)
    else:
        sys.exit(f"{path}: neither a .zip nor a .deb")


if __name__ == "__main__":
    main()
