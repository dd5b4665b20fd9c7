#!/usr/bin/env python3
"""Draws the program's icon (an SVG made of filled, possibly rounded rectangles) into a Windows
.ico holding 16, 32, 48 and 256 pixel pictures, each stored as PNG. Only the standard library:
the build machine needs no image tools.

    svg-to-ico.py kybzemo.svg kybzemo.ico
"""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"
SIZES = (16, 32, 48, 256)
SAMPLES = 4  # per pixel side, for smooth edges


def rectangles(root):
    """(x, y, width, height, rx, (r, g, b)) in drawing order; a group's fill passes to its children."""
    def walk(node, fill):
        fill = node.get("fill", fill)
        if node.tag == SVG + "rect":
            colour = fill.lstrip("#")
            yield (float(node.get("x", 0)), float(node.get("y", 0)), float(node.get("width")),
                   float(node.get("height")), float(node.get("rx", 0)),
                   tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4)))
        for child in node:
            yield from walk(child, fill)
    return list(walk(root, "#000000"))


def inside(px, py, rect):
    x, y, w, h, rx, _ = rect
    if not (x <= px < x + w and y <= py < y + h):
        return False
    if rx <= 0:
        return True
    # Outside the rounded corner's circle when in a corner square.
    cx = min(max(px, x + rx), x + w - rx)
    cy = min(max(py, y + rx), y + h - rx)
    return (px - cx) ** 2 + (py - cy) ** 2 <= rx * rx


def draw(rects, view, size):
    scale = view / size
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    px = (i + (si + 0.5) / SAMPLES) * scale
                    py = (j + (sj + 0.5) / SAMPLES) * scale
                    colour = None
                    for rect in rects:
                        if inside(px, py, rect):
                            colour = rect[5]
                    if colour:
                        total[0] += colour[0]
                        total[1] += colour[1]
                        total[2] += colour[2]
                        total[3] += 1
            n = SAMPLES * SAMPLES
            covered = total[3]
            if covered:
                row += bytes((round(total[0] / covered), round(total[1] / covered), round(total[2] / covered),
                              round(255 * covered / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(source, target):
    root = ET.parse(source).getroot()
    view = float(root.get("viewBox", "0 0 %s %s" % (root.get("width"), root.get("height"))).split()[2])
    rects = rectangles(root)
    images = [png(draw(rects, view, size), size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(target, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
