#!/usr/bin/env python3
"""Prints a Windows executable's version information, as `wrestool -x -t 16`
extracts it (a VS_VERSIONINFO tree), one line each:
    fixed FILE-VERSION PRODUCT-VERSION     from the fixed part, a.b.c.d
    translation LANGUAGE CODEPAGE          each pair of VarFileInfo, in hex
    string TABLE KEY VALUE                 each string of StringFileInfo
Usage: VersionInfo.py VERSION.res"""
import struct
import sys


def aligned(offset):
    return (offset + 3) & ~3


def node(data, offset):
    """One node of the tree: its key, its value's bytes and its children."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    key_end = offset + 6
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6 : key_end].decode("utf-16-le")
    value_at = aligned(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_at : value_at + value_size]
    children = []
    child = aligned(value_at + value_size)
    while child < offset + length:
        children.append(node(data, child))
        child = aligned(child + struct.unpack_from("<H", data, child)[0])
    return key, value, children


def version(most, least):
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


def main():
    with open(sys.argv[1], "rb") as file:
        data = file.read()
    key, fixed, children = node(data, 0)
    if key != "VS_VERSION_INFO" or struct.unpack_from("<I", fixed)[0] != 0xFEEF04BD:
        sys.exit("not a version resource")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", fixed, 8)
    print("fixed", version(file_ms, file_ls), version(product_ms, product_ls))
    for block, _, entries in children:
        for name, value, strings in entries:
            if block == "VarFileInfo":
                for language, codepage in struct.iter_unpack("<HH", value):
                    print(f"translation {language:04x} {codepage:04x}")
            for string, text, _ in strings:
                print("string", name, string, text.decode("utf-16-le").rstrip("\0"))


if __name__ == "__main__":
    main()
