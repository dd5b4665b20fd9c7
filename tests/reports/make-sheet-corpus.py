#!/usr/bin/env python3
"""Writes the spreadsheets the reader is held to: damaged or hostile workbooks and CSV files, the
largest files the reader's limits let through, and seeded random damage to small good files.

    make-sheet-corpus.py FOLDER

Each file's name says what it should give: "ok-*" reads, "refused-*" is refused with a message,
"any-*" (random damage) may do either. The test runs the reader on every file under a time and a
memory bound. The sizes follow the reader's default limits (SheetLimits); keep them in step.
"""

import random
import sys
import zipfile
from pathlib import Path

ROWS = 200000
COLUMNS = 1024
CELLS = 3000000
UNPACKED_BYTES = 64 * 1024 * 1024

NS = (' xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
      ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')


def column_letters(col):
    """'AMJ' for column 1023 (from 0)."""
    letters = ''
    n = col + 1
    while n > 0:
        n, rest = divmod(n - 1, 26)
        letters = chr(ord('A') + rest) + letters
    return letters


def workbook(path, sheet_parts, shared=b'', styles=b'', extra_parts=()):
    """A workbook of one sheet whose XML is the concatenation of `sheet_parts` (bytes, or
    generators of bytes, so that large parts are never whole in memory)."""
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                   'content-types"/>')
        z.writestr('xl/workbook.xml', '<workbook' + NS + '><sheets><sheet name="Trang 1" sheetId="1" r:id="rId1"/>'
                   '</sheets></workbook>')
        z.writestr('xl/_rels/workbook.xml.rels',
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships/worksheet" Target="worksheets/sheet1.xml"/>'
                   '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships/sharedStrings" Target="sharedStrings.xml"/>'
                   '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships/styles" Target="styles.xml"/></Relationships>')
        with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as out:
            write_pieces(out, [b'<worksheet' + NS.encode() + b'>'] + list(sheet_parts) + [b'</worksheet>'])
        if shared:
            with z.open('xl/sharedStrings.xml', 'w', force_zip64=True) as out:
                write_pieces(out, [b'<sst' + NS.encode() + b'>', shared, b'</sst>'])
        z.writestr('xl/styles.xml', b'<styleSheet' + NS.encode() + b'><cellXfs><xf numFmtId="0"/>'
                   b'<xf numFmtId="14"/></cellXfs>' + styles + b'</styleSheet>')
        for name, data in extra_parts:
            z.writestr(name, data)


def small_table(rows=10, columns=10):
    """A few rows of inline texts, numbers and dates."""
    out = [b'<sheetData>']
    for r in range(rows):
        cells = []
        for c in range(columns):
            ref = column_letters(c) + str(r + 1)
            if c % 3 == 0:
                cells.append('<c r="%s" t="inlineStr"><is><t>Mã %d-%d</t></is></c>' % (ref, r, c))
            elif c % 3 == 1:
                cells.append('<c r="%s"><v>%d.5</v></c>' % (ref, r * c))
            else:
                cells.append('<c r="%s" s="1"><v>%d</v></c>' % (ref, 45000 + r))
        out.append(('<row r="%d">%s</row>' % (r + 1, ''.join(cells))).encode())
    out.append(b'</sheetData>')
    return b''.join(out)


def chunks(piece, count):
    """`piece` repeated `count` times, in chunks of about a megabyte."""
    per_chunk = max(1, (1 << 20) // len(piece))
    while count > 0:
        n = min(count, per_chunk)
        yield piece * n
        count -= n


def dense_rows(rows, columns, cell):
    """Rows of `columns` cells each, without addresses (the reader counts them on)."""
    row = b'<row>' + cell * columns + b'</row>'
    return chunks(row, rows)


def write_pieces(out, parts):
    """Writes bytes, or generators of bytes, in order."""
    for part in parts:
        if isinstance(part, bytes):
            out.write(part)
        else:
            for piece in part:
                out.write(piece)


def write_csv(path, parts):
    with open(path, 'wb') as out:
        write_pieces(out, parts)


def make_hostile(folder):
    # One value far right on the first row and one far down: the rectangle would be
    # 200 000 × 1 024 empty cells.
    workbook(folder / 'refused-far-corner.xlsx',
             [b'<sheetData><row r="1"><c r="AMJ1"><v>1</v></c></row>'
              b'<row r="200000"><c r="A200000"><v>2</v></c></row></sheetData>'])
    write_csv(folder / 'refused-far-corner.csv', [b',' * (COLUMNS - 1) + b'x\n', b'\n' * (ROWS - 2), b'y\n'])
    # Whole-sheet merged ranges over a small table: the used range bounds their work.
    for count in (100, 5000, 200000):
        merges = b'<mergeCells>' + b'<mergeCell ref="A1:XFD1048576"/>' * count + b'</mergeCells>'
        workbook(folder / ('ok-merged-%d.xlsx' % count), [small_table(), merges])
    # Merged ranges over the largest table the limit lets through.
    merges = b'<mergeCells>' + b''.join(b'<mergeCell ref="A%d:AD%d"/>' % (r, r + 1) for r in range(1, 100000, 2)) \
        + b'<mergeCell ref="A1:XFD1048576"/>' * 1000 + b'</mergeCells>'
    workbook(folder / 'ok-merged-full-table.xlsx',
             [b'<sheetData>', dense_rows(CELLS // 30, 30, b'<c><v>7</v></c>'), b'</sheetData>', merges])
    # Shared strings just under the limit, as many tiny strings as fit (the most memory per
    # byte), and a sheet using a few.
    si = b'<si><t>a</t></si>'
    workbook(folder / 'ok-shared-strings-at-limit.xlsx',
             [b'<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>123456</v></c></row>'
              b'</sheetData>'],
             shared=chunks(si, (UNPACKED_BYTES - 10000) // len(si)))
    # Half the allowance in shared strings and half in the sheet: past it together.
    workbook(folder / 'refused-parts-past-limit-together.xlsx',
             [b'<sheetData>', dense_rows(UNPACKED_BYTES // 2 // 200, 10, b'<c><v>1234567.5</v></c>'), b'</sheetData>'],
             shared=chunks(si, UNPACKED_BYTES // 2 // len(si) + 1000))
    # The most cells the limit lets through, numbers and shared texts, addressed and not.
    workbook(folder / 'ok-cells-at-limit.xlsx',
             [b'<sheetData>', dense_rows(CELLS // 20, 20, b'<c><v>1234.5</v></c>'), b'</sheetData>'])
    # A sheet part that unpacks to far more than the limit (a zip bomb of blanks).
    workbook(folder / 'refused-bomb.xlsx', [b'<sheetData>', chunks(b' ' * 65536, UNPACKED_BYTES // 65536 * 3),
                                            b'</sheetData>'])
    # Rows and columns past their limits.
    workbook(folder / 'refused-rows.xlsx', [b'<sheetData>', dense_rows(ROWS + 1, 1, b'<c><v>1</v></c>'),
                                            b'</sheetData>'])
    workbook(folder / 'refused-columns.xlsx', [b'<sheetData><row r="1"><c r="XFD1"><v>1</v></c></row></sheetData>'])
    # Entities that expand a billion times, and elements nested a million deep.
    laughs = b'<!DOCTYPE w [<!ENTITY a "aaaaaaaaaa">' + b''.join(
        b'<!ENTITY %c "%s">' % (ord('b') + i, (b'&%c;' % (ord('a') + i)) * 10) for i in range(9)) + b']>'
    with zipfile.ZipFile(folder / 'refused-laughs.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('xl/workbook.xml', b'<workbook' + NS.encode() + b'><sheets><sheet name="T" r:id="x"/>'
                   b'</sheets></workbook>')
        z.writestr('xl/worksheets/sheet1.xml', laughs + b'<w><sheetData><row><c t="inlineStr"><is><t>&j;</t>'
                   b'</is></c></row></sheetData></w>')
    workbook(folder / 'any-deep.xlsx', [b'<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>',
                                        b'<x>' * 1000000, b'</x>' * 1000000])
    # CSV: the largest file, as one quoted field and as tiny fields; the cell limit; UTF-32.
    write_csv(folder / 'ok-csv-one-field.csv', [b'"', chunks(b'a' * 65536, UNPACKED_BYTES // 65536 - 1), b'"\n'])
    write_csv(folder / 'ok-csv-cells-at-limit.csv', [chunks(b'1,' * 29 + b'1\n', CELLS // 30)])
    write_csv(folder / 'refused-csv-cells-past-limit.csv', [chunks(b'1,' * 29 + b'1\n', CELLS // 30 + 10)])
    write_csv(folder / 'refused-csv-too-large.csv', [chunks(b'a,b\n' * 16384, UNPACKED_BYTES // 65536 + 1)])
    text = 'Mã,Tên\r\nA1,Bàn ghế\r\n'
    write_csv(folder / 'ok-utf32le.csv', [b'\xff\xfe\x00\x00' + text.encode('utf-32-le')])
    write_csv(folder / 'ok-utf32be.csv', [b'\x00\x00\xfe\xff' + text.encode('utf-32-be')])


def make_random_damage(folder, seed=20241214, count=60):
    """Small good files with bytes flipped, runs dropped or repeated, or the end cut off."""
    rng = random.Random(seed)
    good_xlsx = folder / 'ok-small.xlsx'
    workbook(good_xlsx, [small_table(), b'<mergeCells><mergeCell ref="A1:C2"/></mergeCells>'],
             shared=b'<si><t>a</t></si>')
    good = [good_xlsx.read_bytes()]
    stored = folder / 'ok-small-stored.xlsx'  # parts not compressed: damage reaches the XML itself
    with zipfile.ZipFile(good_xlsx) as source, zipfile.ZipFile(stored, 'w', zipfile.ZIP_STORED) as out:
        for item in source.infolist():
            out.writestr(item.filename, source.read(item.filename))
    good.append(stored.read_bytes())
    csv = 'Mã;Tên;"Ghi ""chú"""\r\n1;Bàn;"a\r\nb"\r\n'.encode('utf-8') * 20
    good.append(csv)
    for i in range(count):
        source = good[i % len(good)]
        data = bytearray(source)
        how = rng.randrange(4)
        if how == 0:
            for _ in range(rng.randint(1, 20)):
                data[rng.randrange(len(data))] = rng.randrange(256)
        elif how == 1:
            start = rng.randrange(len(data))
            del data[start:start + rng.randint(1, 200)]
        elif how == 2:
            start = rng.randrange(len(data))
            data[start:start] = data[start:start + rng.randint(1, 200)] * rng.randint(2, 50)
        else:
            del data[rng.randrange(1, len(data)):]
        suffix = '.csv' if source is csv else '.xlsx'
        (folder / ('any-damaged-%02d%s' % (i, suffix))).write_bytes(bytes(data))


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    make_hostile(folder)
    make_random_damage(folder)


if __name__ == '__main__':
    main()
