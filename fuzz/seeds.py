#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into OUT/TARGET/, taken from the test fixtures and
the demo game. Usage: seeds.py ROOT OUT"""

import sys
from pathlib import Path

ROOT = Path(sys.argv[1])
OUT = Path(sys.argv[2])
DATA = ROOT / "data"
DEMO = DATA / "demo-game" / "data"
FIXTURES = ROOT / "tests" / "fixtures"
FIXTURE_GAME = FIXTURES / "struc" / "game"
CSV_GAME = FIXTURES / "csv" / "game"
STRUCTURES = [DATA / "kvdstruc.ini", FIXTURES / "struc" / "kvdstruc.ini"]
UNCHANGED = b"\xb9"


def write(target, name, content):
    folder = OUT / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(content)


def copy_all(target, files):
    for i, f in enumerate(files):
        write(target, f"{i:03}-{f.name}", f.read_bytes())


def ini_section(path, name):
    """The key=value lines of one section, as bytes."""
    lines, inside = [], False
    for line in path.read_bytes().splitlines():
        stripped = line.strip()
        if stripped.startswith(b"[") and stripped.endswith(b"]"):
            inside = stripped[1:-1].strip().lower() == name.lower().encode()
        elif inside and b"=" in line and not stripped.startswith(b";"):
            lines.append(line)
    return lines


def table_rows(path, marker, limit):
    """The first rows of a table file after its header line, comments skipped."""
    rows, found = [], False
    for line in path.read_bytes().split(b"\n"):
        line = line.rstrip(b"\r")
        if not found:
            found = line.startswith(marker)
        elif line and not line.startswith(b";") and not line.startswith(b"\t"):
            rows.append(line)
            if len(rows) == limit:
                break
    return rows


def csv_file(table, marker, fields):
    """A table's CSV file as vorkant-cli export writes it, for a table whose rows are named by their
    first cell and hold no joined lines."""
    captions = [line.split(b"=")[0] for line in ini_section(DATA / "kvdstruc.ini", fields)]

    def record(cells):
        return b",".join(b'"' + c.replace(b'"', b'""') + b'"' for c in cells) + b"\r\n"
    rows = table_rows(table, marker, 100)
    text = record([marker] + captions) + b"".join(
        record([r.split(b"\t")[0]] + r.split(b"\t", len(captions) - 1)) for r in rows)
    return b"\xef\xbb\xbf" + text.decode("cp1251").encode("utf-8")


def comma_text(items):
    def quoted(item):
        if any(c <= 32 or c in b'",' for c in item):
            return b'"' + item.replace(b'"', b'""') + b'"'
        return item
    return b"," .join(quoted(i) for i in items) if items != [b""] else b'""'


def sub_lists(path):
    lists, current = [], None
    for line in path.read_bytes().splitlines():
        line = line.strip()
        if line.startswith(b'@["'):
            current = []
            lists.append(current)
        elif line.startswith(b'@{"') and current is not None:
            current.append(line[3:].split(b'"')[0])
    return lists


def field_cell_seeds():
    """[column][level count] cell, byte 0, a cell of another row: columns counted over the
    projectile, building and unit tables of the bundled structure, in that order."""
    structure = DATA / "kvdstruc.ini"
    headers = [l.split(b"=", 1)[1].strip() for l in ini_section(structure, "TableHeaders")]
    field_lists = ["ProjectileFields", "BuildingFields", "UnitFields"]
    files = [DEMO / "ab_missiles.txt", DEMO / "ab_buildings.txt", DEMO / "ab_units.txt"]
    offset = 0
    for position in range(3):
        columns = len(ini_section(structure, field_lists[position]))
        rows = [r.split(b"\t", columns - 1) for r in table_rows(files[position], headers[position], 4)]
        rows = [r for r in rows if len(r) == columns]
        for c in range(columns):
            for r in range(len(rows) - 1):
                levels = int(rows[r][0]) if position == 1 and rows[r][0].isdigit() else 0
                cell, other = rows[r][c], rows[r + 1][c]
                write("field_cells", f"{offset + c:03}-{r}", bytes([offset + c, levels]) + cell + b"\0" + other)
        offset += columns


def main():
    demo_strings = sorted((DEMO / "text").glob("*.txt"))
    fixture_strings = sorted((FIXTURE_GAME / "data" / "text").glob("*.txt"))

    for i, f in enumerate(demo_strings):
        for j, items in enumerate(sub_lists(f)):
            write("comma_text", f"{f.stem}-{j}", comma_text(items) + b"\0" + b"\0".join(items))
    write("comma_text", "quotes", b'a,"b c","d""e",,"",x y')

    copy_all("ini_profile", STRUCTURES)
    write("ini_profile", "settings", b"[Options]\r\nStruc=kvdstruc.ini\r\nStartpos=grand_campaign.txt\r\n"
          b"[Directories]\r\nGame=\"C:\\Games\\Altgard\"\r\nStandard= Standard \r\n\0  padded  ")

    field_cell_seeds()
    copy_all("projectile_table", [DEMO / "ab_missiles.txt", FIXTURES / "tables" / "projectiles.txt"])
    copy_all("building_table", [DEMO / "ab_buildings.txt", FIXTURES / "tables" / "buildings.txt"])
    copy_all("unit_table", [DEMO / "ab_units.txt", DEMO / "ab_units_north.txt",
                            FIXTURES / "tables" / "units.txt"])
    copy_all("string_file", demo_strings + fixture_strings + sorted((FIXTURES / "loc").glob("*.txt")))
    copy_all("start_positions", sorted((DEMO / "startpos").glob("*.txt")) +
             [FIXTURE_GAME / "Startpos files" / "campaign.txt"])
    copy_all("structure", STRUCTURES)

    write("patch", "tables", b"[table_units.txt]\r\nspear=" + UNCHANGED + b"\t5\r\nhorse=\"" + UNCHANGED +
          b"\t\t\tall\"\r\n[table_buildings.txt]\r\nfarm=" + UNCHANGED + b"\tfarm\r\n"
          b"[table_projectiles.txt]\r\narrow=" + UNCHANGED + b"\r\n")
    write("patch", "strings", b"[loc_s03.txt]\r\nk3=\" new value \"\r\n[loc_s20.txt]\r\n_factions_xzy=\"" +
          UNCHANGED + b",\"\"West, far\"\"\"\r\n[Description]\r\nDescription=\"a,b\"\r\n")
    write("patch", "multiline", b"[multiline_table_units.txt]\r\nship=\"ship\t3\t300\t{west},\",\"x\"\r\n")

    write("csv_import", "missiles.csv",
          csv_file(CSV_GAME / "data" / "ab_missiles.txt", b"MISSILE_TYPES", "ProjectileFields"))

    game_files = sorted((p for p in FIXTURE_GAME.rglob("*") if p.is_file()),
                        key=lambda p: p.relative_to(FIXTURE_GAME).parts)
    for i, f in enumerate(game_files):
        write("data_folder", f"{i:03}-{f.name}", bytes([i]) + f.read_bytes())
    clean_game = FIXTURES / "diagnose" / "clean-game"
    clean_files = sorted((p for p in clean_game.rglob("*") if p.is_file()),
                         key=lambda p: p.relative_to(clean_game).parts)
    for i, f in enumerate(clean_files):
        write("diagnosis", f"{i:03}-{f.name}", bytes([i]) + f.read_bytes())


main()
