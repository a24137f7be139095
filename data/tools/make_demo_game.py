#!/usr/bin/env python3
"""Writes the structure description data/kvdstruc.ini and the bundled demo game data/demo-game/.

Run by hand from anywhere:  python3 data/tools/make_demo_game.py
The output depends on nothing but this folder: a fixed random seed gives the same bytes on
every run. All files are written in Windows-1251 with CR LF line ends, as the game keeps them.
Python 3 standard library only.
"""

import random
import shutil
from pathlib import Path

from demo_world import *  # noqa: F401,F403  (value lists and the world)
from demo_troops import (AGENTS, ARCHETYPES, CULTURE_FLAVOUR, CULTURE_MODS, ELITES, MACHINES,
                         MERCENARIES, ROSTERS, SHIPS, UNUSED)

DATA = Path(__file__).resolve().parent.parent
GAME = DATA / "demo-game"
TABLE_DIR = GAME / "data"
TEXT_DIR = GAME / "data" / "text"
STARTPOS_DIR = GAME / "data" / "startpos"

UNITS_FILE = "ab_units.txt"
UNITS_NORTH_FILE = "ab_units_north.txt"
BUILDINGS_FILE = "ab_buildings.txt"
MISSILES_FILE = "ab_missiles.txt"

MARK_MISSILES = "MISSILE_TYPES"
MARK_BUILDINGS = "BUILDING_TYPES"
MARK_UNITS = "UNIT_TYPES"

rng = random.Random(19_04_1242)


# ---------------------------------------------------------------------------------------------
# Writing files
# ---------------------------------------------------------------------------------------------

def write_text(path, lines):
    """Writes lines in Windows-1251, each ending with CR LF. A line feed inside a line (a row
    continued on the next line) becomes a line break of its own."""
    path.parent.mkdir(parents=True, exist_ok=True)
    text = "".join(line.replace("\n", "\r\n") + "\r\n" for line in lines)
    path.write_bytes(text.encode("cp1251"))


def chance(p):
    return rng.random() < p


# ---------------------------------------------------------------------------------------------
# Cell texts, written the way a person typing the tables would
# ---------------------------------------------------------------------------------------------

def fmt_int(v, fancy=0.0):
    """An integer cell; now and then with a "+" sign or in hexadecimal."""
    if fancy and v > 0 and chance(fancy):
        if v >= 16 and chance(0.5):
            return "$%X" % v if chance(0.6) else "0x%x" % v
        return "+%d" % v
    return str(v)


def fmt_real(x):
    text = ("%.4f" % x).rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def fmt_set(names, single_styles=("plain", "plain", "quoted", "braced"),
            multi_styles=("quoted", "quoted", "quoted", "braced", "bare", "bracequote")):
    if not names:
        return ""
    if len(names) == 1:
        style = rng.choice(single_styles)
        return {"plain": names[0], "quoted": '"%s"' % names[0], "braced": "{%s}" % names[0]}[style]
    style = rng.choice(multi_styles)
    if style == "quoted":
        return '"%s"' % ", ".join(names)
    if style == "braced":
        return "{%s}" % ", ".join(names)
    if style == "bare":
        return ",".join(names)
    return '{"%s"}' % ", ".join(names)


def fmt_level_set(levels):
    """A set of building levels; level 1 is sometimes written with its "1" (barracks1)."""
    shown = []
    for name in levels:
        if name[-1].isalpha() and chance(0.25):
            shown.append(name + "1")
        else:
            shown.append(name)
    return fmt_set(shown)


def params_items(pairs, spaced):
    if spaced:
        return ["%s( %s )" % (n, v) for n, v in pairs]
    return ["%s(%s)" % (n, v) for n, v in pairs]


def join_params(items, open_mark='"', close_mark='"', split=None):
    """Joins parameter items into one cell. With split = k the cell is broken after item k-1:
    the first line ends with ")," and the rest goes on the next line."""
    if split is None or not 0 < split < len(items):
        return open_mark + ", ".join(items) + close_mark
    first = open_mark + ", ".join(items[:split]) + ","
    rest = "  " + ", ".join(items[split:]) + close_mark
    return first + "\n" + rest


# ---------------------------------------------------------------------------------------------
# The structure description
# ---------------------------------------------------------------------------------------------

FIELD_TYPES = [
    ("string", "Строка"),
    ("int", "Целое число"),
    ("float", "Вещественное число"),
    ("enum", "Значение из списка"),
    ("set", "Набор значений из списка"),
    ("intparams", "Именованные целые параметры"),
    ("floatparams", "Именованные вещественные параметры"),
    ("buildset", "Требования к постройкам"),
    ("unitparams", "Параметры юнита"),
    ("shipinfo", "Параметры корабля"),
    ("intlist", "Список целых чисел по уровням"),
    ("floatlist", "Список вещественных чисел по уровням"),
    ("name", "Название"),
    ("model", "Файл модели"),
    ("sound", "Звуковой файл"),
    ("matrix", "Таблица вещественных чисел по уровням"),
    ("texture", "Файл текстуры"),
    ("comment", "Примечание"),
    ("key", "Ключ строки"),
]

UNIT_FIELDS = [
    ("Юнит", "string"),
    ("Класс", "int"),
    ("Стоимость найма", "int"),
    ("Содержание", "int"),
    ("Время найма", "int"),
    ("Дисциплина", "enum(Disciplines)"),
    ("Модель", "model"),
    ("Численность", "int"),
    ("Категория", "enum(UnitCategories)"),
    ("Способ набора", "enum(RecruitKinds)"),
    ("Стойкость в вере", "intparams(Religions)"),
    ("Требуемые постройки", "set(BuildingLevels)"),
    ("Ресурсы", "set(Resources)"),
    ("Текстура", "texture"),
    ("Приоритеты ИИ", "floatparams(AIPriorities)"),
    ("Иконка", "texture"),
    ("Сезоны найма", "set(Seasons)"),
    ("Роли ИИ", "set(AIRoles)"),
    ("Бонус боевого духа", "int"),
    ("Эпохи", "set(Periods)"),
    ("Здоровье", "int"),
    ("Параметры", "unitparams(UnitParams)"),
    ("Построение", "enum(Formations)"),
    ("Звук", "sound"),
    ("Голос", "enum(Voices)"),
    ("Вес", "enum(UnitWeights)"),
    ("Знамя", "texture"),
    ("Способности", "set(Abilities)"),
    ("Государства", "set(Factions)"),
    ("Климат найма", "set(Climates)"),
    ("Цена улучшения оружия", "int"),
    ("Цена улучшения брони", "int"),
    ("Культуры", "set(Cultures)"),
    ("Корабль", "shipinfo(ShipColumns)"),
    ("Ряды поддержки", "int"),
    ("Утомляемость", "float"),
    ("Скелет", "enum(Skeletons)"),
    ("Щит", "int"),
    ("Защита щитом", "int"),
    ("Прочность щита", "int"),
    ("Бронебойность", "int"),
    ("Атака против конницы", "int"),
    ("Защита от конницы", "int"),
    ("Переобучение", "set(UnitNames)"),
    ("Влияние на порядок", "intparams(UnrestFactors)"),
    ("Поведение при восстании", "floatparams(RebelBehaviour)"),
    ("Статус", "enum(UnitStatus)"),
    ("Порядок в списке", "int"),
    ("Масштаб модели", "float"),
    ("Множитель цены для ИИ", "float"),
    ("Местность боя", "set(Terrains)"),
    ("Режимы боя", "set(BattleModes)"),
    ("Примечание", "comment"),
]

PROJECTILE_FIELDS = [
    ("Название", "name"),
    ("Вид", "enum(ProjectileKinds)"),
    ("Урон", "int"),
    ("Дальность", "int"),
    ("Скорость полёта", "float"),
    ("Точность", "float"),
    ("Бронебойность", "int"),
    ("Перезарядка", "float"),
    ("Эффекты", "set(ProjectileEffects)"),
    ("Модель", "model"),
    ("Звук полёта", "sound"),
    ("Траектория", "floatparams(Trajectory)"),
    ("Ключ названия", "key"),
    ("Примечание", "comment"),
]

BUILDING_FIELDS = [
    ("Число улучшений", "int"),
    ("Постройка", "name"),
    ("Названия уровней", "string"),
    ("Стоимость", "intlist"),
    ("Время постройки", "intlist"),
    ("Требования", "buildset(BuildingLevels)"),
    ("Культуры", "set(Cultures)"),
    ("Доход", "floatlist"),
    ("Бонусы", "matrix(BuildingBonuses)"),
    ("Тип постройки", "enum(BuildingTypes)"),
    ("Уровень поселения", "intlist"),
    ("Прочность", "intlist"),
    ("Эпохи", "set(Periods)"),
    ("Содержание", "floatlist"),
    ("Ключ описания", "key"),
    ("Иконка", "texture"),
]

STRING_FILES = [
    ("Интерфейс", "interface.txt"),
    ("Меню", "menu.txt"),
    ("Сражения", "battle.txt"),
    ("Описания юнитов", "unit_descr.txt"),
    ("Постройки", "buildings.txt"),
    ("Описания построек", "building_descr.txt"),
    ("Метательное оружие", "missiles.txt"),
    ("События", "events.txt"),
    ("Советник", "advisor.txt"),
    ("Дипломатия", "diplomacy.txt"),
    ("Торговля", "trade.txt"),
    ("Персонажи", "characters.txt"),
    ("Названия юнитов", "unit_names.txt"),
    ("Черты", "traits.txt"),
    ("Свита", "ancillaries.txt"),
    ("Подсказки", "tooltips.txt"),
    ("Кампании", "campaigns.txt"),
    ("Вера", "religions.txt"),
    ("Культуры", "cultures.txt"),
    ("Области", "regions_grand.txt"),
    ("Государства", "factions_grand.txt"),
    ("Имена", "names.txt"),
    ("Титулы", "titles.txt"),
]


def struct_lists():
    """The "Lists" section: (section name, description, entries or None for a section the
    program fills itself). Index i of this list is index i of the master list."""
    def pairs(items):
        return [(n, t) for n, t in items]

    factions = [REBELS, ALL_FACTIONS] + [(k, name) for k, name, *_ in FACTIONS]
    regions = [(k, name) for k, name, *_ in REGIONS]
    return [
        ("Lists", "Перечень списков", None),                                   # 0
        ("UnitNames", "Юниты (заполняется при загрузке)", []),                 # 1
        ("BuildingLevels", "Уровни построек (заполняется при загрузке)", []),  # 2
        ("BuildingNames", "Постройки (заполняется при загрузке)", []),         # 3
        ("Cultures", "Культуры", pairs(CULTURES)),                             # 4
        ("Periods", "Эпохи", pairs(PERIODS)),                                  # 5
        ("UnitCategories", "Категории юнитов", pairs(UNIT_CATEGORIES)),        # 6
        ("Disciplines", "Дисциплина", pairs(DISCIPLINES)),                     # 7
        ("Formations", "Построения", pairs(FORMATIONS)),                       # 8
        ("ProjectileNames", "Метательное оружие", [(p[0], p[1]) for p in PROJECTILES]),  # 9
        ("ProjectileKinds", "Виды снарядов", pairs(PROJECTILE_KINDS)),         # 10
        ("UnitParams", "Параметры юнита", pairs(UNIT_PARAMS)),                 # 11
        ("ProjectileEffects", "Эффекты снарядов", pairs(PROJECTILE_EFFECTS)),  # 12
        ("Abilities", "Особые способности", pairs(ABILITIES)),                 # 13
        ("Factions", "Государства", factions),                                 # 14
        ("Regions", "Области", regions),                                       # 15
        ("Religions", "Вероисповедания", pairs(RELIGIONS)),                    # 16
        ("Terrains", "Местность", pairs(TERRAINS)),                            # 17
        ("BuildingTypes", "Типы построек", pairs(BUILDING_TYPES)),             # 18
        ("UnitFields", "Таблица юнитов", UNIT_FIELDS),                         # 19
        ("ProjectileFields", "Таблица метательного оружия", PROJECTILE_FIELDS),  # 20
        ("BuildingFields", "Таблица построек", BUILDING_FIELDS),               # 21
        ("BuildingBonuses", "Бонусы построек", pairs(BUILDING_BONUSES)),       # 22
        ("AIPriorities", "Приоритеты ИИ", pairs(AI_PRIORITIES)),               # 23
        ("UnrestFactors", "Влияние на порядок", pairs(UNREST_FACTORS)),        # 24
        ("UnitWeights", "Весовые категории", pairs(UNIT_WEIGHTS)),             # 25
        ("Skeletons", "Скелеты анимации", pairs(SKELETONS)),                   # 26
        ("Tempers", "Нрав отряда", pairs(TEMPERS)),                            # 27
        ("Resources", "Ресурсы", pairs(RESOURCES)),                            # 28
        ("Seasons", "Времена года", pairs(SEASONS)),                           # 29
        ("AIRoles", "Роли ИИ", pairs(AI_ROLES)),                               # 30
        ("FieldTypes", "Типы полей", FIELD_TYPES),                             # 31
        ("Climates", "Климат", pairs(CLIMATES)),                               # 32
        ("TableFiles", "Файлы таблиц", [("Projectiles", MISSILES_FILE),
                                        ("Buildings", BUILDINGS_FILE),
                                        ("Units", UNITS_FILE)]),               # 33
        ("StringFiles", "Файлы строк", STRING_FILES),                          # 34
        ("Directories", "Каталоги", [("TableFiles", "\\data"),
                                     ("StringFiles", "\\data\\text"),
                                     ("Startpos files", "\\data\\startpos")]),  # 35
        ("Voices", "Голоса", pairs(VOICES)),                                   # 36
        ("ShipColumns", "Параметры кораблей", pairs(SHIP_COLUMNS)),            # 37
        ("RecruitKinds", "Способы набора", pairs(RECRUIT_KINDS)),              # 38
        ("TableHeaders", "Заголовки таблиц", [("Projectiles", MARK_MISSILES),
                                              ("Buildings", MARK_BUILDINGS),
                                              ("Units", MARK_UNITS)]),         # 39
        ("UnitStatus", "Статус отряда", pairs(UNIT_STATUS)),                   # 40
        ("RebelBehaviour", "Поведение при восстании", pairs(REBEL_BEHAVIOUR)),  # 41
        ("BattleModes", "Режимы сражений", pairs(BATTLE_MODES)),               # 42
        ("Trajectory", "Траектория полёта", pairs(TRAJECTORY)),                # 43
    ]


SECTION_NOTES = {
    "UnitNames": "; Пусто: редактор заполняет список по таблице юнитов при каждой загрузке",
    "BuildingLevels": "; Пусто: уровни построек читаются из таблицы построек",
    "BuildingNames": "; Пусто: постройки читаются из таблицы построек",
    "UnitParams": "; Параметры 15-19 выводятся в списке отрядов как характеристики",
    "Factions": "; Первые две записи постоянные, остальные задаёт файл стартовых позиций",
    "Regions": "; Области по умолчанию (Великая кампания); файл стартовых позиций их заменяет",
    "FieldTypes": "; Порядок типов менять нельзя: редактор узнаёт тип по номеру строки",
    "Directories": "; Каталоги задаются относительно каталога игры",
}


def write_struc():
    lists = struct_lists()
    assert lists[9][0] == "ProjectileNames" and lists[39][0] == "TableHeaders"
    lines = [
        "; Altgard Brennmark: описание структуры данных для редактора Vorkant",
        "; Кодировка Windows-1251. Секция Lists перечисляет все списки; номер строки в ней",
        "; важен, поэтому новые списки добавляйте только в конец.",
        "",
        "[Lists]",
    ]
    lines += ["%s=%s" % (name, desc) for name, desc, _ in lists]
    for name, _desc, entries in lists:
        if entries is None:
            continue
        lines += ["", "[%s]" % name]
        if name in SECTION_NOTES:
            lines.append(SECTION_NOTES[name])
        lines += ["%s=%s" % (k, v) for k, v in entries]
    write_text(DATA / "kvdstruc.ini", lines)


# ---------------------------------------------------------------------------------------------
# Units
# ---------------------------------------------------------------------------------------------

FACTION_CULTURE = {k: c for k, _n, c, _a, _r in FACTIONS}
FACTION_RELIGION = {k: r for k, _n, _c, _a, r in FACTIONS}
CULTURE_FACTIONS = {c: [k for k, _n, fc, _a, _r in FACTIONS if fc == c] for c, _ in CULTURES}
CULTURE_RELIGION = {
    "north": "old_faith", "west": "light", "steppe": "sky", "mountain": "ancestors",
    "coast": "light", "forest": "old_faith", "south": "sun", "east": "sun",
}
RETRAIN = {
    "militia": ["spearmen", "slingers"], "spearmen": ["pikemen", "halberdiers", "shieldbearers"],
    "swordsmen": ["heavy_inf", "guards"], "axemen": ["heavy_inf"], "archers": ["longbowmen", "crossbowmen"],
    "slingers": ["archers"], "javelinmen": ["skirmishers"], "skirmishers": ["hunters"],
    "crossbowmen": ["handgunners"], "scouts": ["light_cav"], "light_cav": ["lancers", "horse_archers"],
    "horse_javelins": ["horse_archers"], "lancers": ["knights", "medium_cav"],
    "medium_cav": ["heavy_lancers", "knights"], "knights": ["heavy_lancers"],
    "shieldbearers": ["heavy_inf"], "halberdiers": ["guards"],
}
SEASONS_FOR = {
    0: ["spring", "summer", "autumn", "winter"],
    1: ["spring", "summer", "autumn"],
    2: ["summer", "autumn"],
    3: ["spring", "summer"],
}
BATTLE_MODES_FOR = {
    0: ["custom", "historical", "siege", "network"],
    1: ["custom", "historical", "network"],
    2: ["siege", "historical"],
    3: ["naval", "historical"],
}


class Unit:
    """One row of the unit table, held as values; cells() turns it into texts."""

    def __init__(self, key, sing, pl, cls, culture, factions, desc):
        self.key, self.sing, self.pl, self.cls = key, sing, pl, cls
        self.culture, self.factions, self.desc = culture, factions, desc
        self.comment = ""
        self.retrain = []


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def troop_from_archetype(key, arch_key, culture, factions, sing, pl, desc, extra=(0, 0, 0, 0, 0),
                         status=None, recruit=None):
    a = ARCHETYPES[arch_key]
    mods = CULTURE_MODS[culture]
    u = Unit(key, sing, pl, a["cls"], culture, factions, desc)
    u.arch = arch_key
    stats = [a["stats"][i] + mods["stats"][i] + extra[i] for i in range(5)]
    jitter = rng.randrange(5)
    if jitter < 5 and chance(0.5):
        stats[jitter] += rng.choice((-1, 1))
    u.stats = [clamp(s, 0 if i == 3 else -1, 12) for i, s in enumerate(stats)]
    u.stats[0] = max(u.stats[0], 1)
    run = a["run"] + (mods["run_horse"] if a["cls"] == 1 else mods["run_foot"])
    u.run = run
    u.walk = round(run * (0.35 if a["cls"] == 1 else 0.45))
    u.trot = round(run * 0.7)
    u.men = a["men"]
    bonus = sum(extra)
    u.cost = int(round(a["cost"] * mods["cost"] * (1 + 0.08 * bonus) / 10.0)) * 10
    u.upkeep = int(round(a["upkeep"] * mods["cost"] * (1 + 0.05 * bonus) / 5.0)) * 5
    u.time = 1 if u.cost < 350 else (2 if u.cost < 800 else 3)
    for name in ("cat", "weight", "form", "skel", "disc", "missile", "ammo", "support", "shield",
                 "ap", "vcav", "mbonus", "needs", "res", "periods", "abil", "roles"):
        setattr(u, name, a[name])
    u.status = status or a["status"]
    u.recruit = recruit or a["recruit"]
    u.health = 2 if a["weight"] in ("heavy", "very_heavy") or u.status in ("guard", "elite") else 1
    u.temper = {"impetuous": "hot", "berserk": "wild", "low": "timid",
                "disciplined": "stubborn"}.get(a["disc"], "calm")
    return u


def build_units():
    units = []
    order = 0
    for culture, _ in CULTURES:
        adj_s, adj_p = CULTURE_ADJ[culture]
        facs = list(CULTURE_FACTIONS[culture])
        for arch_key in ROSTERS[culture]:
            a = ARCHETYPES[arch_key]
            unit_facs = facs + (["rebels"] if arch_key in ("militia", "slingers") else [])
            desc = "%s %s. %s" % (adj_p, a["pl"], a["role"]) + ". " + CULTURE_FLAVOUR[culture]
            u = troop_from_archetype("%s_%s" % (culture, arch_key), arch_key, culture, unit_facs,
                                     "%s %s" % (adj_s, a["sing"]), "%s %s" % (adj_p, a["pl"]), desc)
            units.append(u)
        # retraining inside the culture's own roster
        for u in units:
            if u.culture == culture and hasattr(u, "arch"):
                u.retrain = ["%s_%s" % (culture, t) for t in RETRAIN.get(u.arch, [])
                             if t in ROSTERS[culture]]
    for fac, key, arch_key, sing, pl, extra, text in ELITES:
        culture = FACTION_CULTURE[fac]
        a = ARCHETYPES[arch_key]
        desc = text + " " + a["role"] + "."
        u = troop_from_archetype(key, arch_key, culture, [fac], sing, pl, desc, extra,
                                 status="guard" if a["cls"] == 0 else "elite", recruit="elite")
        u.needs = list(a["needs"]) + (["town_hall3"] if "town_hall3" not in a["needs"] else [])
        units.append(u)
    merc_cultures = ["west", "coast", "west", "forest", "steppe", "steppe", "mountain", "coast",
                     "west", "north", "south", "south"]
    for (key, arch_key, sing, pl, text), culture in zip(MERCENARIES, merc_cultures):
        facs = ["all"] + (["rebels"] if chance(0.4) else [])
        u = troop_from_archetype(key, arch_key, culture, facs, sing, pl,
                                 text + " " + ARCHETYPES[arch_key]["role"] + ".",
                                 status="mercenary", recruit="mercenary")
        u.needs = ["mercenary_camp"]
        u.res = []
        units.append(u)
    for (key, sing, pl, missile, crew, stats, cost, upkeep, cultures, needs, periods,
         text) in MACHINES:
        facs = [f for c in cultures for f in CULTURE_FACTIONS[c]]
        u = Unit(key, sing, pl, 2, cultures[0], facs, text)
        u.cultures = cultures
        u.stats = list(stats)
        u.run, u.walk, u.trot = 4, 2, 3
        u.men, u.cost, u.upkeep = crew, cost, upkeep
        u.time = 2 if cost < 1000 else 3
        u.cat, u.weight, u.form, u.skel = "siege", "very_heavy", "none", "sk_crew"
        u.disc, u.status, u.recruit = "normal", "normal", "regular"
        u.missile, u.ammo = missile, rng.choice((20, 24, 30, 40))
        u.support, u.shield, u.ap, u.vcav, u.mbonus = 0, (0, 0, 0), 0, (0, 0), 0
        u.needs, u.res, u.periods = needs, (["saltpetre"] if "bombard" in key or key == "culverin" else ["timber"]), periods
        u.abil, u.roles, u.health, u.temper = [], ["siege", "support"], 1, "calm"
        units.append(u)
    for (key, sing, pl, ship, nums, missile, cost, upkeep, cultures, needs, periods,
         text) in SHIPS:
        facs = [f for c in cultures for f in CULTURE_FACTIONS[c]]
        u = Unit(key, sing, pl, 3, cultures[0], facs, text)
        u.cultures = cultures
        u.ship, u.ship_nums, u.missile = ship, nums, missile
        u.cost, u.upkeep, u.men = cost, upkeep, nums[0]
        u.time = 2 if cost < 900 else 3
        u.needs, u.periods = needs, periods
        units.append(u)
    for key, sing, pl, cls, needs, periods, text in AGENTS:
        u = Unit(key, sing, pl, cls, None, ["all"], text)
        u.needs, u.periods = needs, periods
        u.cost = {5: 300, 6: 500, 7: 400, 8: 350, 9: 300, 10: 600}[cls]
        u.upkeep = u.cost // 4
        u.time = 1
        units.append(u)
    for key, sing, pl, text in UNUSED:
        u = Unit(key, sing, pl, 4, None, ["all"], text)
        u.cost = u.upkeep = u.time = 0
        u.needs, u.periods = [], ["all"]
        units.append(u)
    elite_keys = {e[1] for e in ELITES}
    for u in units:
        order += 1
        u.order = order
        if u.key in elite_keys:
            u.group = "elite"
        elif u.key.startswith("merc_"):
            u.group = "merc"
        elif u.cls in (0, 1):
            u.group = u.culture
        else:
            u.group = min(u.cls, 5)
        if u.cls in (0, 1, 2, 3) and chance(0.08):
            u.comment = rng.choice(UNIT_COMMENTS)
    return units


def religion_params(u):
    faith = FACTION_RELIGION[u.factions[0]] if u.factions and u.factions[0] in FACTION_RELIGION \
        else CULTURE_RELIGION.get(u.culture or "west")
    pairs = []
    for name, _ in RELIGIONS:
        if name == faith:
            pairs.append((name, rng.choice((1, 2, 2, 3))))
        elif chance(0.35):
            pairs.append((name, rng.choice((-2, -1, -1, 0, 1))))
    return pairs


def unit_params(u):
    """(name, value) pairs of the unit parameters in list order."""
    if u.cls in (0, 1):
        width = {60: 15, 80: 20, 50: 10, 40: 10, 30: 10}.get(u.men, 10)
    else:
        width = 4
    depth = max(1, u.men // width)
    spacing = 2 if u.cls == 1 else (1 if u.form != "loose" else 3)
    values = {
        "width": width, "depth": depth, "spacing": spacing, "missile": u.missile,
        "temper": u.temper, "walk": u.walk, "trot": u.trot, "run": u.run,
        "turn": 3 if u.cls == 1 else (2 if u.weight in ("heavy", "very_heavy") else 4),
        "accel": 2 if u.weight in ("heavy", "very_heavy") else 3,
        "march": 16 if u.cls == 1 else (8 if u.cls == 2 else 10),
        "stamina": 8 if u.weight == "light" else 6,
        "banner": rng.randrange(1, 40), "livery": rng.randrange(0, 12),
        "zoc": 2 if u.cls == 1 else 1,
        "skill": u.stats[0], "charge": u.stats[1], "defence": u.stats[2], "armour": u.stats[3],
        "morale": u.stats[4], "ammo": u.ammo, "rank": rng.choice((0, 0, 0, 1, 1, 2)),
        "sight": 60 if u.cls == 1 else 40,
        "hide": 3 if "hide_forest" in u.abil or "hide_grass" in u.abil else 0,
    }
    return [(name, values[name]) for name, _ in UNIT_PARAMS]


def unit_params_cell(u, split_wanted):
    pairs = unit_params(u)
    shown = []
    for name, v in pairs:
        if isinstance(v, int) and v > 0 and name in ("banner", "livery", "sight") and chance(0.15):
            v = "$%X" % v if v >= 10 else "+%d" % v
        shown.append((name, v))
    style = rng.random()
    if style < 0.12:
        # typed by hand: the parameters that matter most, in the modder's own order
        keep = ["skill", "charge", "defence", "armour", "morale", "run", "missile", "temper",
                "width", "depth", "ammo"]
        shown = [p for p in shown if p[0] in keep]
        rng.shuffle(shown)
    elif style < 0.25:
        drop = {"sight", "hide", "rank", "zoc"}
        shown = [p for p in shown if p[0] not in drop]
    items = params_items(shown, spaced=not chance(0.1))
    split = rng.randrange(4, len(items) - 2) if split_wanted and len(items) > 8 else None
    return join_params(items, split=split)


def ai_priorities(u):
    role = u.roles[0] if u.roles else "line"
    table = {
        "line": (0.5, 0.6, 0.4, 0.2, 0.1, 0.0), "shooters": (0.3, 0.5, 0.6, 0.4, 0.1, 0.0),
        "shock": (0.9, 0.2, 0.1, 0.3, 0.2, 0.3), "scout": (0.3, 0.1, 0.0, 0.0, 0.6, 0.8),
        "flank": (0.7, 0.2, 0.1, 0.0, 0.4, 0.6), "reserve": (0.4, 0.7, 0.8, 0.3, 0.2, 0.0),
        "siege": (0.2, 0.3, 0.1, 1.0, 0.0, 0.0),
    }
    vals = table.get(role, table["line"])
    return [(name, vals[i]) for i, (name, _) in enumerate(AI_PRIORITIES) if vals[i] or chance(0.2)]


def unit_cells(u, unit_keys):
    """The 53 cell texts of a unit row; at most one of them holds a line feed."""
    troop = u.cls in (0, 1)
    split_col = None
    if troop and chance(0.09):
        split_col = rng.choice((21, 21, 21, 10, 14, 44))
    cells = [""] * len(UNIT_FIELDS)
    cells[0] = u.key
    cells[1] = str(u.cls)
    cells[2] = fmt_int(u.cost, 0.06)
    cells[3] = fmt_int(u.upkeep, 0.04)
    cells[4] = str(u.time) if u.cls != 4 else "0"
    if troop or u.cls == 2:
        cells[5] = "" if u.disc == "normal" and chance(0.5) else u.disc
        cells[6] = "models\\units\\%s.kmd" % u.key
        cells[7] = fmt_int(u.men, 0.03)
        cells[8] = u.cat
        cells[9] = u.recruit
        faith = religion_params(u)
        items = ["%s(%d)" % p for p in faith]
        cells[10] = join_params(items, split=1 if split_col == 10 and len(items) > 1 else None)
        cells[11] = fmt_level_set(u.needs)
        cells[12] = fmt_set(u.res)
        cells[13] = "textures\\units\\%s.tga" % u.key
        ai = ["%s(%s)" % (n, fmt_real(v)) for n, v in ai_priorities(u)]
        if rng.random() < 0.3:
            cells[14] = join_params(ai, "{", "}", split=2 if split_col == 14 and len(ai) > 2 else None)
        else:
            cells[14] = join_params(ai, split=2 if split_col == 14 and len(ai) > 2 else None)
        cells[15] = "icons\\%s.tga" % u.key
        seasons = SEASONS_FOR[0] if u.cls == 0 else SEASONS_FOR[1] if u.cls == 1 else SEASONS_FOR[2]
        cells[16] = fmt_set(seasons) if chance(0.8) else fmt_set(seasons[:2])
        cells[17] = fmt_set(u.roles)
        cells[18] = str(u.mbonus)
        cells[19] = fmt_set(u.periods)
        cells[20] = str(u.health)
        cells[21] = unit_params_cell(u, split_col == 21)
        cells[22] = u.form
        cells[23] = "snd_%s_%s" % (u.weight, "horse" if u.cls == 1 else "foot" if u.cls == 0 else "engine")
        cells[24] = "v_%s" % u.culture if troop else "v_common"
        cells[25] = u.weight
        cells[26] = "banners\\%s.tga" % u.culture
        cells[27] = fmt_set(u.abil)
        cells[29] = fmt_set(CULTURE_MODS[u.culture]["climate"] if troop else ["temperate"])
        cells[30] = str(max(0, u.cost // 4 // 10 * 10)) if troop else "0"
        cells[31] = str(max(0, u.cost // 3 // 10 * 10)) if troop else "0"
        if u.status == "mercenary":
            cells[32] = ""  # any culture may hire them
        else:
            cells[32] = fmt_set(getattr(u, "cultures", None) or [u.culture])
        cells[34] = str(u.support)
        cells[35] = fmt_real(1.3 - 0.1 * (u.stats[4] // 2)) if troop else "1"
        cells[36] = u.skel
        cells[37] = str(u.shield[0])
        cells[38] = str(u.shield[1])
        cells[39] = str(u.shield[2])
        cells[40] = str(u.ap)
        cells[41] = str(u.vcav[0])
        cells[42] = str(u.vcav[1])
        cells[43] = fmt_set([k for k in u.retrain if k in unit_keys])
        unrest = [("suppress", 1 + u.health), ("loot", 1 if u.status == "mercenary" else 0),
                  ("fear", 1 if u.weight in ("heavy", "very_heavy") else 0)]
        unrest = [p for p in unrest if p[1]] + ([("piety", 1)] if chance(0.2) else [])
        items = ["%s(%d)" % p for p in unrest]
        cells[44] = join_params(items, split=1 if split_col == 44 and len(items) > 1 else None)
        if u.status == "mercenary":
            cells[45] = '"join(0.4), desert(0.3), loyal(0.1)"'
        elif u.recruit == "levy":
            cells[45] = '"join(0.3), desert(0.2), loyal(0.3)"'
        else:
            cells[45] = '"join(0.05), desert(0.05), loyal(%s)"' % fmt_real(0.5 + 0.1 * u.health)
        cells[46] = u.status
        cells[48] = fmt_real(1.1 if u.weight == "very_heavy" else 1.0) if chance(0.8) else "1.0"
        cells[49] = fmt_real(1 + 0.05 * rng.randrange(-3, 6))
        cells[50] = fmt_set(CULTURE_MODS[u.culture]["terrain"]) if troop else fmt_set(["plains", "hills"])
        cells[51] = fmt_set(BATTLE_MODES_FOR[u.cls])
    elif u.cls == 3:
        cells[5] = ""
        cells[6] = "models\\ships\\%s.kmd" % u.ship
        cells[7] = str(u.men)
        cells[8] = "naval"
        cells[9] = "naval"
        cells[11] = fmt_level_set(u.needs)
        cells[12] = fmt_set(["timber", "pitch"] if chance(0.6) else ["timber"])
        cells[13] = "textures\\ships\\%s.tga" % u.ship
        cells[15] = "icons\\%s.tga" % u.key
        cells[16] = fmt_set(SEASONS_FOR[3])
        cells[17] = "naval"
        cells[18] = "0"
        cells[19] = fmt_set(u.periods)
        cells[20] = str(u.ship_nums[2])
        crew = u.ship_nums[0]
        params = [("missile", u.missile), ("morale", 4 + u.ship_nums[1] // 4),
                  ("defence", u.ship_nums[2] // 4), ("armour", u.ship_nums[2] // 8),
                  ("march", 20 + 2 * u.ship_nums[3])]
        cells[21] = join_params(params_items(params, True)) if chance(0.7) else ""
        cells[22] = "none"
        cells[23] = "snd_ship"
        cells[24] = "v_common"
        cells[25] = "very_heavy" if crew >= 80 else "heavy"
        cells[26] = "banners\\%s.tga" % u.cultures[0]
        cells[29] = fmt_set(["temperate", "wet"] if chance(0.5) else ["temperate"])
        cells[30] = cells[31] = "0"
        cells[32] = fmt_set(u.cultures)
        n = u.ship_nums
        nums = [fmt_int(x, 0.05) for x in n]
        cells[33] = '"%s, %s"' % (",".join(nums), u.ship)
        cells[34] = "0"
        cells[35] = "1"
        cells[36] = "sk_ship"
        for c in range(37, 43):
            cells[c] = "0"
        cells[46] = "normal"
        cells[48] = "1"
        cells[49] = fmt_real(1 + 0.05 * rng.randrange(-2, 4))
        cells[50] = "coast"
        cells[51] = fmt_set(BATTLE_MODES_FOR[3])
    else:
        # agents and the unused rows: the game reads only a few cells
        cells[5] = ""
        cells[6] = "models\\agents\\%s.kmd" % u.key if u.cls != 4 else "models\\misc\\%s.kmd" % u.key
        cells[7] = "1" if u.cls != 4 else "20"
        cells[8] = "agent" if u.cls != 4 else "special"
        cells[9] = "regular" if u.needs else "none"
        cells[11] = fmt_level_set(u.needs) if u.cls != 4 else ""
        cells[15] = "icons\\%s.tga" % u.key
        cells[16] = fmt_set(SEASONS_FOR[0]) if u.cls != 4 else ""
        cells[18] = "0"
        cells[19] = fmt_set(getattr(u, "periods", ["all"]))
        cells[20] = "1"
        cells[22] = ""
        cells[24] = "v_common"
        cells[25] = "light"
        cells[30] = cells[31] = "0"
        cells[32] = fmt_set([c for c, _ in CULTURES]) if chance(0.5) else ""
        cells[34] = "0"
        cells[35] = "1"
        cells[36] = "sk_agent" if u.cls != 4 else "sk_civilian"
        for c in range(37, 43):
            cells[c] = "0"
        cells[46] = "normal" if u.cls != 4 else ""
        cells[48] = "1"
        cells[49] = "1"
        cells[51] = "" if u.cls == 4 else "historical"
    cells[28] = fmt_set(u.factions)
    cells[47] = str(u.order)
    cells[52] = u.comment
    return cells


UNIT_COMMENTS = [
    "проверить баланс",
    "стоимость снижена после испытаний",
    "модель временная",
    "значения взяты из старой версии",
    "ИИ слишком часто нанимает",
    "исправлено: был не тот скелет",
    "в раннюю эпоху слишком силён?",
    "знамя перерисовать",
]

UNIT_GROUP_TITLES = {
    "north": "Северная культура", "west": "Западная культура", "steppe": "Степная культура",
    "mountain": "Горская культура", "coast": "Приморская культура", "forest": "Лесная культура",
    "south": "Южная культура", "east": "Восточная культура",
}


def unit_table_lines(units, title, allowed_factions=None):
    """The unit table file. With allowed_factions, only units that some allowed faction (or
    every faction) may recruit, with their faction sets cut down to the allowed names."""
    kept = []
    for u in units:
        if allowed_factions is None:
            kept.append((u, u.factions))
            continue
        facs = [f for f in u.factions if f in allowed_factions or f in ("all", "rebels")]
        if any(f != "rebels" for f in facs):
            kept.append((u, facs))
    keys = {u.key for u, _ in kept}
    lines = [
        "; " + title,
        "; Таблица отрядов. Поля разделены табуляцией, порядок полей менять нельзя.",
        "; Класс: 0 пехота, 1 конница, 2 машины, 3 корабли, 4 не используется, 5 и выше агенты.",
        "; Параметры юнита записываются как имя( значение ) через запятую; длинную строку",
        "; можно перенести после \"),\" - игра продолжит её со следующей строки.",
        "; Строки, начинающиеся с точки с запятой, игра пропускает.",
        "",
        "; Поля по порядку:",
    ]
    for i in range(0, len(UNIT_FIELDS), 6):
        chunk = UNIT_FIELDS[i:i + 6]
        lines.append(";   " + ", ".join("%d %s" % (i + j, n) for j, (n, _) in enumerate(chunk)))
    lines += ["", MARK_UNITS + "\t" * (len(UNIT_FIELDS) - 1)]
    lines.append("; --- пехота и конница по культурам ---")
    current = None
    commented_out = 0
    for u, facs in kept:
        group = u.group
        if group != current:
            current = group
            if group in UNIT_GROUP_TITLES:
                lines.append("; --- %s ---" % UNIT_GROUP_TITLES[group])
            elif group == "elite":
                lines.append("; --- особые отряды государств ---")
            elif group == "merc":
                lines.append(";")
                lines.append("; --- наёмники (нанимаются в любом государстве) ---")
            elif group == 2:
                lines.append("; --- осадные машины ---")
            elif group == 3:
                lines.append("; --- флот ---")
            elif group == 4:
                lines.append("; --- служебные записи, игрой не используются ---")
            else:
                lines.append("; --- агенты ---")
        saved = u.factions
        u.factions = facs
        cells = unit_cells(u, keys)
        u.factions = saved
        lines.append("\t".join(cells))
        if commented_out < 3 and u.cls in (0, 1) and chance(0.03):
            # a row the modder switched off
            off = list(cells)
            off[0] = u.key + "_old"
            off[52] = "старый вариант, отключён"
            lines.append(";" + "\t".join(c.replace("\n", " ") for c in off))
            commented_out += 1
    lines += [
        "",
        "; Конец таблицы. Всё, что ниже пустой строки, игра не читает.",
        "; Заметки:",
        ";  - копейщики получают бонус за ряды поддержки (поле 34)",
        ";  - стоимость улучшений считается от стоимости найма",
        "заготовка: north_berserkers\t0\t900\t300",
    ]
    return lines, [u for u, _ in kept]


# ---------------------------------------------------------------------------------------------
# Buildings
# ---------------------------------------------------------------------------------------------

def building_lines():
    lines = [
        "; Таблица построек Altgard Brennmark",
        "; Первое поле: число улучшений (0 - у постройки один уровень).",
        "; Списки по уровням (стоимость, время, доход...) содержат по одному значению на уровень.",
        "; Внимание: между строками таблицы нельзя ставить комментарии и пустые строки!",
        "",
        MARK_BUILDINGS + "\t" * (len(BUILDING_FIELDS) - 1),
    ]
    all_cultures = [c for c, _ in CULTURES]
    for key, btype, levels, base_cost, reqs in BUILDINGS:
        n = len(levels)
        cells = []
        cells.append(str(n - 1))
        cells.append(key)
        if n == 1 and chance(0.6):
            cells.append(levels[0])
        else:
            sep = ", " if chance(0.7) else ","
            cells.append('"%s"' % sep.join(levels))
        costs = [base_cost * (i + 1) + 50 * i * i for i in range(n)]
        times = [min(6, 1 + i + base_cost // 600) for i in range(n)]

        def int_list(values, fancy=0.0):
            texts = [fmt_int(v, fancy) for v in values]
            if n == 1:
                return texts[0] if chance(0.6) else '"%s"' % texts[0]
            style = rng.random()
            if style < 0.6:
                return '"%s"' % ",".join(texts)
            if style < 0.8:
                return '"%s"' % ", ".join(texts)
            return "{%s}" % ",".join(texts)

        def real_list(values):
            texts = [fmt_real(v) for v in values]
            if n == 1:
                return texts[0]
            return '"%s"' % ",".join(texts)

        cells.append(int_list(costs, 0.08))
        cells.append(int_list(times))
        # requirements: per level when the levels differ, otherwise one group
        groups = [list(r) for r in reqs]
        if all(not g for g in groups):
            cells.append("")
        elif n > 1 and any(groups[i] != groups[0] for i in range(n)):
            parts = []
            for g in groups:
                parts.append(" {}" if not g else " { " + ", ".join(g) + "}")
            cells.append('"{' + ",".join(parts) + '}"')
        else:
            g = groups[0]
            cells.append("{ %s }" % g[0] if len(g) == 1 else '"{ %s }"' % ", ".join(g))
        limits = BUILDING_CULTURE_LIMITS.get(key)
        cells.append(fmt_set(limits) if limits else (fmt_set(all_cultures) if chance(0.3) else ""))
        kind, amount = BUILDING_BONUS[btype]
        income = [round((i + 1) * (base_cost / 400.0) * (1.5 if btype == "economy" else 0.3), 2)
                  for i in range(n)]
        cells.append(real_list(income))
        items = []
        for lvl in range(n):
            for bname, _ in BUILDING_BONUSES:
                v = amount * (lvl + 1) if bname == kind else 0
                if bname == "health" and btype == "economy" and key in ("tannery", "stockyard"):
                    v = -0.5 * (lvl + 1)
                items.append("%s(%s)" % (bname, fmt_real(v)))
        cells.append('"' + ", ".join(items) + '"')
        cells.append(btype)
        cells.append(int_list([min(5, i + 1 + (1 if base_cost >= 800 else 0)) for i in range(n)]))
        cells.append(int_list([200 + 150 * i + base_cost // 2 for i in range(n)], 0.05))
        periods = ["all"] if key not in ("siege_works", "mint", "guild_hall") else ["high", "late"]
        cells.append(fmt_set(periods))
        cells.append(real_list([round(0.1 * base_cost / 100 * (i + 1), 2) for i in range(n)]))
        cells.append("bld_%s" % key)
        cells.append("icons\\buildings\\%s.tga" % key)
        lines.append("\t".join(cells))
    lines += [
        "",
        "; Заметки к таблице построек:",
        ";  - требования записаны по уровням: первая группа для первого уровня и т.д.",
        ";  - бонусы: порядок, здоровье, торговля, вера - по строке на уровень",
        "; последняя правка: добавлены скотный двор и каменные стоки",
    ]
    return lines


# ---------------------------------------------------------------------------------------------
# Projectiles
# ---------------------------------------------------------------------------------------------

def missile_lines():
    lines = [
        "; Метательное оружие Altgard Brennmark",
        "; Порядок строк совпадает с порядком снарядов в описании структуры: не переставлять!",
        "; Траектория: тяготение, дуга, разброс, сопротивление воздуха.",
        "",
        MARK_MISSILES + "\t\t",
        "; первая строка - \"нет оружия\", её используют отряды ближнего боя",
    ]
    for i, (name, text, kind, dmg, rng_, speed, acc, ap, reload, effects, traj) in \
            enumerate(PROJECTILES):
        if i == 14:
            lines.append("; --- машины ---")
        elif i == 22:
            lines.append("; --- прочее ---")
        cells = [name, "" if kind == "none" else kind, fmt_int(dmg, 0.05), fmt_int(rng_, 0.05),
                 fmt_real(speed), fmt_real(acc), str(ap), fmt_real(reload), fmt_set(effects)]
        if traj is None:
            cells += ["", "", "", "missile_none", "служебная запись"]
        else:
            cells.append("models\\missiles\\%s.kmd" % name)
            cells.append("snd_missile_%s" % kind)
            items = ["%s(%s)" % (n, fmt_real(v)) for (n, _), v in zip(TRAJECTORY, traj)]
            if i in (7, 11, 18, 20):
                cells.append(join_params(items, split=2))
            elif chance(0.3):
                cells.append(join_params(items, "{", "}"))
            else:
                cells.append(join_params(items))
            cells.append("missile_%s" % name)
            cells.append({5: "подобрано по испытаниям", 12: "очень быстрая перезарядка",
                          20: "урон снижен в поправке", 24: "только корабли и сифоны"}.get(i, ""))
        lines.append("\t".join(cells))
    lines += [
        "",
        "; Перезарядка в секундах, скорость в шагах за секунду.",
        "; Дальность больше 400 игра обрезает.",
    ]
    return lines


# ---------------------------------------------------------------------------------------------
# String files
# ---------------------------------------------------------------------------------------------

class StringFile:
    """Collects the lines of a string file in the game's own notation."""

    def __init__(self, title):
        self.lines = ["// Altgard Brennmark: " + title, "// Кодировка Windows-1251", "",
                      "SetShowTransOn", ""]

    def comment(self, text):
        self.lines.append("// " + text)

    def blank(self):
        self.lines.append("")

    def entry(self, key, value, style=None):
        assert '"' not in value and "//" not in value and "\n" not in value, value
        if style is None:
            r = rng.random()
            words = value.split(" ")
            style = "multi" if len(words) > 12 and r < 0.35 else ("one" if r < 0.55 else "two")
        if style == "multi":
            words = value.split(" ")
            if len(words) < 4:
                style = "two"
            else:
                parts = 3 if len(words) > 24 else 2
                cut = [len(words) * k // parts for k in range(parts + 1)]
                chunks = [" ".join(words[cut[k]:cut[k + 1]]) for k in range(parts)]
                if chance(0.5):
                    self.lines.append('["%s"]' % key)
                    self.lines.append('{"%s' % chunks[0])
                else:
                    self.lines.append('["%s"] {"%s' % (key, chunks[0]))
                self.lines += chunks[1:-1]
                self.lines.append(chunks[-1] + '"}')
                return
        if style == "one":
            self.lines.append('["%s"] {"%s"}' % (key, value))
        else:
            self.lines.append('["%s"]' % key)
            self.lines.append('{"%s"}' % value)

    def sublist(self, name, items):
        for it in items:
            assert '"' not in it and "//" not in it, it
        self.lines.append('@["%s"]' % name)
        self.lines += ['@{"%s"}' % it for it in items]
        self.blank()

    def write(self, name, closing=True):
        if closing:
            self.lines += ["", "SetShowTransOff", ""]
        write_text(TEXT_DIR / name, self.lines)


def faction_name(key):
    for k, name, *_ in FACTIONS:
        if k == key:
            return name
    return {"rebels": REBELS[1], "all": ALL_FACTIONS[1]}[key]


def write_unit_strings(units):
    names = StringFile("названия отрядов")
    names.comment("Ключи: <юнит>_Singular - в единственном числе, <юнит>_Plural - во множественном")
    descs = StringFile("описания отрядов")
    descs.comment("Ключ: <юнит>_desc")
    for u in units:
        names.entry(u.key + "_Singular", u.sing, style="two" if chance(0.6) else "one")
        names.entry(u.key + "_Plural", u.pl, style="two" if chance(0.6) else "one")
        desc = u.desc
        if u.cls in (0, 1, 2, 3) and u.factions and u.factions != ["all"]:
            named = [faction_name(f) for f in u.factions if f not in ("rebels", "all")]
            if len(named) == 1:
                desc += " Нанимает только %s." % named[0]
            elif 1 < len(named) <= 4:
                desc += " Нанимают: %s и %s." % (", ".join(named[:-1]), named[-1])
        if u.cls in (0, 1) and u.missile != "none":
            desc += " Метательное оружие: %s." % dict((p[0], p[1]) for p in PROJECTILES)[u.missile].lower()
        descs.entry(u.key + "_desc", desc)
    names.write("unit_names.txt")
    descs.write("unit_descr.txt")


BUILDING_DESC = {
    "military": "Готовит воинов и снаряжение. Чем выше уровень, тем лучшие отряды можно набирать.",
    "economy": "Приносит доход в казну и кормит население провинции.",
    "government": "Укрепляет власть правителя и помогает держать порядок.",
    "religion": "Распространяет веру и успокаивает народ.",
    "health": "Делает жизнь горожан сытнее и здоровее, отчего город растёт быстрее.",
    "defence": "Защищает город от осады и набегов.",
    "naval": "Открывает выход к морю, торговым путям и постройке кораблей.",
}


def write_other_strings():
    # 0 interface
    f = StringFile("строки интерфейса")
    ui = [
        ("ui_new_game", "Новая игра"), ("ui_load_game", "Загрузить игру"),
        ("ui_save_game", "Сохранить игру"), ("ui_options", "Настройки"),
        ("ui_quit", "Выход"), ("ui_end_turn", "Конец хода"), ("ui_treasury", "Казна"),
        ("ui_population", "Население"), ("ui_public_order", "Порядок"),
        ("ui_recruit", "Набор войск"), ("ui_construct", "Строительство"),
        ("ui_retrain", "Переобучение"), ("ui_disband", "Распустить"),
        ("ui_merge", "Объединить отряды"), ("ui_army", "Армия"), ("ui_fleet", "Флот"),
        ("ui_settlement", "Поселение"), ("ui_tax_low", "Низкие налоги"),
        ("ui_tax_normal", "Обычные налоги"), ("ui_tax_high", "Высокие налоги"),
        ("ui_tax_extortionate", "Грабительские налоги"), ("ui_turns", "ходов"),
        ("ui_confirm_disband", "Распустить отряд? Воины вернутся по домам, а деньги за их найм не вернутся."),
        ("ui_not_enough_money", "В казне недостаточно денег для этого приказа."),
        ("ui_autosave", "Автосохранение"),
    ]
    f.comment("Надписи на кнопках и в окнах")
    for k, v in ui:
        f.entry(k, v)
    f.write("interface.txt")
    # 1 menu
    f = StringFile("главное меню")
    for k, v in [
        ("menu_campaign", "Кампания"), ("menu_custom_battle", "Отдельный бой"),
        ("menu_historical", "Исторические сражения"), ("menu_network", "Сетевая игра"),
        ("menu_tutorial", "Обучение"), ("menu_credits", "Создатели игры"),
        ("menu_video", "Видео"), ("menu_audio", "Звук"), ("menu_controls", "Управление"),
        ("menu_difficulty", "Сложность"), ("menu_diff_easy", "Лёгкая"),
        ("menu_diff_normal", "Средняя"), ("menu_diff_hard", "Трудная"),
        ("menu_diff_very_hard", "Очень трудная"), ("menu_back", "Назад"),
    ]:
        f.entry(k, v)
    f.sublist("difficulty_levels", ["Лёгкая", "Средняя", "Трудная", "Очень трудная"])
    f.write("menu.txt")
    # 2 battle
    f = StringFile("сообщения в бою")
    f.comment("%s заменяется названием отряда")
    for k, v in [
        ("battle_unit_routs", "%s бегут с поля боя!"),
        ("battle_unit_rallies", "%s снова построились и готовы к бою"),
        ("battle_general_killed", "Наш полководец пал! Войско охвачено смятением."),
        ("battle_enemy_general_killed", "Вражеский полководец убит!"),
        ("battle_gate_broken", "Ворота разбиты, путь в город открыт"),
        ("battle_wall_breached", "В стене пробита брешь"),
        ("battle_victory", "Победа!"), ("battle_heroic_victory", "Славная победа!"),
        ("battle_defeat", "Поражение"), ("battle_draw", "Ничья"),
        ("battle_reinforcements", "Подходит подкрепление"),
        ("battle_out_of_ammo", "%s израсходовали все снаряды"),
        ("battle_time_up", "Время вышло. Сражение закончено."),
        ("battle_intro_siege", "Город окружён. Если до заката стены не падут, осаждающим "
                               "придётся отступить, а защитники получат время для подкрепления."),
    ]:
        f.entry(k, v)
    f.sublist("battle_weather", ["Ясно", "Облачно", "Дождь", "Туман", "Снегопад"])
    f.write("battle.txt")
    # 4 buildings, 5 building descriptions
    f = StringFile("названия построек")
    d = StringFile("описания построек")
    for key, btype, levels, _cost, _reqs in BUILDINGS:
        f.comment(key)
        for i, lvl in enumerate(levels):
            f.entry(key if i == 0 else "%s%d" % (key, i + 1), lvl, style="two")
        text = "%s — %s %s" % (levels[0], levels[-1].lower() if len(levels) > 1 else "постройка",
                               BUILDING_DESC[btype])
        if len(levels) > 1:
            text = "%s. Высший уровень: %s. %s" % (levels[0], levels[-1].lower(), BUILDING_DESC[btype])
        else:
            text = "%s. %s" % (levels[0], BUILDING_DESC[btype])
        d.entry("bld_%s_desc" % key, text)
    f.write("buildings.txt")
    d.write("building_descr.txt")
    # 6 missiles
    f = StringFile("метательное оружие")
    for name, text, *_ in PROJECTILES:
        f.entry("missile_%s" % name, text)
    f.write("missiles.txt")
    # 7 events
    f = StringFile("события")
    events = [
        ("plague", "Мор", "В провинцию пришла моровая язва. Люди умирают сотнями, торговля замерла, а войска в городе теряют людей каждый ход."),
        ("famine", "Голод", "Неурожай оставил амбары пустыми. Народ ропщет и требует хлеба."),
        ("comet", "Хвостатая звезда", "В небе появилась хвостатая звезда. Жрецы говорят о великих переменах, простой люд ждёт беды."),
        ("earthquake", "Землетрясение", "Земля содрогнулась, и в нескольких городах рухнули стены и дома."),
        ("flood", "Половодье", "Реки вышли из берегов и затопили поля в низинах."),
        ("great_fair", "Великая ярмарка", "Купцы со всех концов света съехались на ярмарку. Казна пополняется пошлинами."),
        ("rebellion", "Мятеж", "Жители провинции подняли мятеж и изгнали наместника."),
        ("heir_born", "Рождение наследника", "В правящем доме родился наследник. Народ празднует."),
        ("gunpowder", "Огненное зелье", "Мастера научились делать зелье, которое взрывается с громом. Теперь можно строить пушечные дворы."),
        ("invasion", "Нашествие с востока", "С востока движется несметная орда. Ни одно государство не устоит в одиночку, но старые обиды мешают союзу."),
    ]
    for key, title, text in events:
        f.entry("event_%s_title" % key, title, style="two")
        f.entry("event_%s_body" % key, text, style="multi" if len(text.split()) > 12 else "two")
    f.write("events.txt")
    # 8 advisor
    f = StringFile("советник")
    tips = [
        "Копейщики хорошо держат удар конницы, но уязвимы для стрелков.",
        "Не оставляйте города без гарнизона: мятежники только этого и ждут.",
        "Высокие налоги наполняют казну, но снижают порядок.",
        "Рыцари страшны в атаке, однако долгая рукопашная их изматывает.",
        "Постройте стены прежде, чем враг подойдёт к городу.",
        "Купцы приносят доход только в провинциях с ценными товарами.",
        "Посол может подкупить вражескую армию, если в казне довольно серебра.",
        "Зимой войска в поле теряют людей от холода.",
        "Конных лучников трудно догнать: лучше прижать их к реке или лесу.",
        "Требушеты медленны, зато разбивают любые стены.",
    ]
    for i, t in enumerate(tips):
        f.entry("advice_%02d" % (i + 1), t)
    f.sublist("advisor_moods", ["Спокоен", "Обеспокоен", "Встревожен", "В отчаянии"])
    f.write("advisor.txt")
    # 9 diplomacy
    f = StringFile("дипломатия")
    for k, v in [
        ("dip_alliance", "Союз"), ("dip_trade_rights", "Право торговли"),
        ("dip_military_access", "Проход войск"), ("dip_ceasefire", "Перемирие"),
        ("dip_tribute", "Дань"), ("dip_marriage", "Брачный союз"),
        ("dip_protectorate", "Покровительство"), ("dip_declare_war", "Объявить войну"),
        ("dip_accept", "Мы согласны. Пусть этот договор будет долгим."),
        ("dip_decline", "Ваше предложение нам не подходит."),
        ("dip_insulted", "Как вы смеете предлагать нам такое!"),
        ("dip_bribe_accept", "Серебро говорит громче клятв. Мы переходим на вашу сторону."),
        ("dip_bribe_decline", "Нас нельзя купить. Уходите, пока целы."),
    ]:
        f.entry(k, v)
    f.sublist("dip_attitudes", ["Враждебное", "Холодное", "Равнодушное", "Дружелюбное", "Союзное"])
    f.write("diplomacy.txt")
    # 10 trade
    f = StringFile("торговля")
    for name, text in RESOURCES:
        f.entry("res_%s" % name, text, style="one")
    extra = [("wine", "Вино"), ("grain", "Зерно"), ("wool", "Шерсть"), ("silk", "Шёлк"),
             ("spices", "Пряности"), ("wax", "Воск"), ("honey", "Мёд")]
    for name, text in extra:
        f.entry("res_%s" % name, text, style="one")
    f.sublist("trade_goods", [t for _, t in RESOURCES] + [t for _, t in extra])
    f.entry("trade_income", "Доход от торговли")
    f.entry("trade_route_blocked", "Торговый путь перекрыт вражеским флотом")
    f.write("trade.txt")
    # 11 characters
    f = StringFile("персонажи")
    for k, v in [
        ("char_faction_leader", "Правитель"), ("char_faction_heir", "Наследник"),
        ("char_general", "Полководец"), ("char_governor", "Наместник"),
        ("char_age", "Возраст"), ("char_command", "Командование"),
        ("char_influence", "Влияние"), ("char_management", "Управление"),
        ("char_loyalty", "Верность"), ("char_piety", "Набожность"),
        ("char_died_battle", "пал в бою"), ("char_died_age", "умер от старости"),
        ("char_died_plague", "умер от мора"),
    ]:
        f.entry(k, v)
    f.sublist("char_ages", ["Юноша", "Зрелый муж", "Старец"])
    f.write("characters.txt")
    # 13 traits
    f = StringFile("черты характера")
    traits = [
        ("brave", "Храбрый", "Не знает страха и ведёт воинов за собой."),
        ("coward", "Трус", "Держится подальше от сечи; воины это видят."),
        ("drunkard", "Пьяница", "Проводит больше времени в корчме, чем в совете."),
        ("pious", "Благочестивый", "Строит храмы и щедро одаривает жрецов."),
        ("cruel", "Жестокий", "Казнит пленных и вешает недовольных; порядок держится страхом."),
        ("just", "Справедливый", "Судит по правде, и народ его любит."),
        ("miser", "Скупой", "Считает каждую монету, даже когда войску нужно жалование."),
        ("siege_master", "Мастер осады", "Знает, как взять любую крепость."),
        ("horse_lover", "Лошадник", "Лучше всего чувствует себя в седле среди конных воинов."),
        ("scholar", "Книжник", "Собирает книги и приглашает учёных мужей."),
    ]
    for key, name, text in traits:
        f.entry("trait_%s" % key, name, style="two")
        f.entry("trait_%s_desc" % key, text)
    f.write("traits.txt")
    # 14 ancillaries
    f = StringFile("свита")
    for key, name, text in [
        ("chronicler", "Летописец", "Записывает деяния своего господина, прибавляя ему славы."),
        ("healer", "Лекарь", "Лечит раненых, и после боя в строй возвращается больше воинов."),
        ("standard_bearer", "Знаменосец", "Высоко держит знамя; воины рядом с ним стоят твёрже."),
        ("spymaster", "Соглядатай", "Доносит обо всём, что говорят в лагере и в городе."),
        ("engineer", "Розмысл", "Строит осадные машины быстрее и крепче."),
        ("jester", "Шут", "Веселит господина и говорит ему правду, которую не скажут другие."),
        ("confessor", "Духовник", "Укрепляет веру господина и его воинов."),
        ("quartermaster", "Обозный начальник", "Заботится о припасах, и войско дольше держится в поле."),
    ]:
        f.entry("anc_%s" % key, name, style="two")
        f.entry("anc_%s_desc" % key, text)
    f.write("ancillaries.txt")
    # 15 tooltips
    f = StringFile("всплывающие подсказки")
    for k, v in [
        ("tip_recruit", "Нанять отряд в этом поселении"),
        ("tip_build", "Начать строительство"),
        ("tip_cancel", "Отменить приказ и вернуть деньги"),
        ("tip_morale", "Боевой дух отряда: чем он выше, тем дольше отряд не побежит"),
        ("tip_armour", "Броня защищает от стрел и ударов в рукопашной"),
        ("tip_charge", "Натиск даёт преимущество в первые мгновения схватки"),
        ("tip_skill", "Умение бойцов владеть оружием в рукопашной"),
        ("tip_defence", "Защита учитывает щит и выучку бойцов"),
        ("tip_ammo", "Число залпов, которое отряд может сделать за бой"),
        ("tip_upkeep", "Сколько отряд стоит казне каждый ход"),
        ("tip_men", "Число бойцов в отряде при обычном размере отрядов"),
        ("tip_experience", "Опыт повышает все боевые качества отряда"),
    ]:
        f.entry(k, v, style="one")
    f.write("tooltips.txt")
    # 16 campaigns
    f = StringFile("кампании")
    f.entry("campaign_grand_title", "Великая кампания", style="two")
    f.entry("campaign_grand_desc", "Восемнадцать государств оспаривают власть над землями от "
            "ледяных фьордов до пустынь юга. Объедините мир под своим знаменем или удержите "
            "то, что досталось от предков.", style="multi")
    f.entry("campaign_north_title", "Северная война", style="two")
    f.entry("campaign_north_desc", "Северные королевства и лесные племена сошлись в споре за "
            "торговые пути и янтарный берег, а с востока на них уже смотрит степная орда.",
            style="multi")
    f.sublist("campaign_list", ["Великая кампания", "Северная война"])
    f.sublist("season_names", ["Весна", "Лето", "Осень", "Зима"])
    f.sublist("season_short", ["вес.", "лет.", "ос.", "зим."])
    f.write("campaigns.txt")
    # 17 religions
    f = StringFile("вероисповедания")
    rel_desc = {
        "old_faith": "Вера отцов: духи рек, лесов и очагов, которым приносят жертвы в священных рощах.",
        "light": "Учение о Едином Свете, распространённое на западе и в приморских республиках.",
        "sky": "Степной культ Вечного Неба и духов предков-воинов.",
        "sun": "Древнее почитание Солнца, хранимое жрецами южных и восточных держав.",
        "ancestors": "Горцы чтят предков, чьи кости покоятся в родовых пещерах.",
    }
    for key, name in RELIGIONS:
        f.entry("religion_%s" % key, name, style="two")
        f.entry("religion_%s_desc" % key, rel_desc[key])
    f.sublist("religion_names", [n for _, n in RELIGIONS])
    f.write("religions.txt")
    # 18 cultures
    f = StringFile("культуры")
    for key, name in CULTURES:
        f.entry("culture_%s" % key, name, style="one")
    f.sublist("culture_names", [n for _, n in CULTURES])
    f.sublist("culture_adjectives", [CULTURE_ADJ[k][1].lower() for k, _ in CULTURES])
    f.write("cultures.txt")
    # 21 names
    f = StringFile("имена персонажей")
    f.comment("Имена выбираются случайно из списка культуры персонажа")
    person_names = {
        "north": ["Хальвард", "Ингвар", "Торгрим", "Бьёрн", "Эйрик", "Свейн", "Арне", "Гуннар", "Ульф", "Кетиль"],
        "west": ["Альберик", "Годфруа", "Рено", "Тибо", "Ансельм", "Бертран", "Гильом", "Эврар", "Жослен", "Ламбер"],
        "steppe": ["Бурхан", "Тогрул", "Есугай", "Кутлуг", "Алтан", "Барчук", "Тенгиз", "Хасар", "Кончак", "Сартак"],
        "mountain": ["Дорин", "Гримвальд", "Брокк", "Ульрих", "Траин", "Хаген", "Вальмар", "Рудгер", "Эберт", "Курт"],
        "coast": ["Марино", "Лоренцо", "Пьетро", "Симоне", "Джакомо", "Бенедетто", "Альвизе", "Томазо", "Никколо", "Орсо"],
        "forest": ["Всеслав", "Радим", "Добромир", "Любомир", "Велемир", "Ратибор", "Гостомысл", "Милош", "Яровит", "Будимир"],
        "south": ["Хасан", "Юсуф", "Карим", "Малик", "Саид", "Тарик", "Фарид", "Назир", "Рашид", "Джамаль"],
        "east": ["Аршак", "Вартан", "Тигран", "Арташес", "Вахрам", "Нерсес", "Смбат", "Ашот", "Гурген", "Саркис"],
    }
    for c, _ in CULTURES:
        f.sublist("names_%s" % c, person_names[c])
    f.sublist("names_unknown", ["Безымянный"])
    f.write("names.txt")
    # 22 titles
    f = StringFile("титулы")
    titles = [("king", "Король", "Королева"), ("duke", "Герцог", "Герцогиня"),
              ("jarl", "Ярл", "Жена ярла"), ("prince", "Князь", "Княгиня"),
              ("khan", "Хан", "Ханша"), ("emir", "Эмир", "Жена эмира"),
              ("emperor", "Император", "Императрица"), ("doge", "Дож", "Догаресса"),
              ("master", "Магистр", "Сестра ордена"), ("elder", "Старейшина", "Старейшина")]
    for key, m, w in titles:
        f.entry("title_%s" % key, m, style="one")
        f.entry("title_%s_f" % key, w, style="one")
    f.sublist("title_ranks", ["Воин", "Десятник", "Сотник", "Тысяцкий", "Воевода"])
    f.write("titles.txt")


def region_lines(file_title, region_keys):
    by_key = {r[0]: r for r in REGIONS}
    f = StringFile(file_title)
    f.comment("Список _country_xzy: первая строка - для земли без хозяина, далее области")
    f.comment("в том порядке, в каком их объявляет файл стартовых позиций")
    f.sublist("country_xzy", ["Ничейная земля"] + [by_key[k][1] for k in region_keys])
    f.sublist("country_settlements", ["-"] + [by_key[k][2] for k in region_keys])
    for k in region_keys:
        key, name, town, climate, owner = by_key[k]
        owner_text = "мятежникам" if owner == "rebels" else "государству «%s»" % faction_name(owner)
        f.entry("region_%s_desc" % key, "%s с главным городом %s. В начале кампании принадлежит %s."
                % (name, town, owner_text))
    return f


def faction_strings(file_title, faction_keys):
    by_key = {r[0]: r for r in FACTIONS}
    f = StringFile(file_title)
    f.comment("Список _factions_xzy: названия государств в порядке объявления в стартовых позициях")
    f.sublist("factions_xzy", [by_key[k][1] for k in faction_keys])
    f.sublist("factions_adjectives", [by_key[k][3] for k in faction_keys])
    for k in faction_keys:
        key, name, culture, adj, rel = by_key[k]
        f.entry("faction_%s_desc" % key,
                "%s. Культура: %s. Вера: %s." % (name, dict(CULTURES)[culture].lower(),
                                                 dict(RELIGIONS)[rel].lower()))
    f.entry("faction_rebels", REBELS[1], style="two")
    return f


# ---------------------------------------------------------------------------------------------
# Start positions
# ---------------------------------------------------------------------------------------------

def startpos_lines(title, faction_keys, region_keys, units, files=None, prodfiles=None,
                   start_year=1130):
    by_region = {r[0]: r for r in REGIONS}
    lines = [
        "; ===================================================",
        "; Altgard Brennmark - стартовые позиции: " + title,
        "; ===================================================",
        "",
        "campaign_start_year\t%d" % start_year,
        "campaign_start_season\tsummer",
        "timescale\t\t0.5",
        "",
    ]
    if files:
        lines += ["; файлы строк этой кампании",
                  'RegionSpecificFile:: "%s"' % files[0],
                  'FactionSpecificFile:: "%s"' % files[1], ""]
    if prodfiles:
        lines += ["; таблицы отрядов и построек этой кампании",
                  'Prodfiles:: "%s" "%s"' % prodfiles, ""]
    lines += ["; ---------- области ----------"]
    capitals = set()
    for fac in faction_keys:
        owned = [k for k in region_keys if by_region[k][4] == fac]
        if owned:
            capitals.add(owned[0])
    for k in region_keys:
        _key, name, town, climate, owner = by_region[k]
        lines.append('DeclareLandRegion:: "%s"' % k)
        lines.append("\tsettlement\t\"%s\"" % town)
        lines.append("\tclimate\t\t%s" % climate)
        lines.append("\tlevel\t\t%s" % ("city" if k in capitals else "town"))
    lines.append("")
    lines.append("; ---------- государства ----------")
    troops = [u for u in units if u.cls in (0, 1)]
    for fac in faction_keys:
        owned = [k for k in region_keys if by_region[k][4] == fac]
        lines.append('DeclareFaction:: "%s"' % fac)
        lines.append("\tai_personality\t%s" % rng.choice(("balanced", "aggressive", "trader", "defender")))
        lines.append("\ttreasury\t%d" % (rng.randrange(30, 90) * 100))
        for k in owned:
            lines.append("\towns\t\t%s" % k)
        army = [u for u in troops if fac in u.factions][:5]
        if army:
            lines.append("\tarmy\t\tx %d, y %d" % (rng.randrange(20, 200), rng.randrange(20, 160)))
            for u in army:
                lines.append("\t\tunit\t%s\texp %d" % (u.key, rng.randrange(0, 3)))
        lines.append("")
    lines += [
        "; мятежники объявляются игрой сами",
        "rebels_spawn_rate\t0.02",
        "",
        "; конец файла",
    ]
    return lines


# ---------------------------------------------------------------------------------------------

def main():
    if GAME.exists():
        shutil.rmtree(GAME)
    write_struc()
    units = build_units()
    lines, grand_units = unit_table_lines(units, "Altgard Brennmark: таблица отрядов")
    write_text(TABLE_DIR / UNITS_FILE, lines)
    north_lines, north_units = unit_table_lines(
        units, "Altgard Brennmark: таблица отрядов кампании «Северная война»", set(NORTH_FACTIONS))
    write_text(TABLE_DIR / UNITS_NORTH_FILE, north_lines)
    write_text(TABLE_DIR / BUILDINGS_FILE, building_lines())
    write_text(TABLE_DIR / MISSILES_FILE, missile_lines())
    write_unit_strings(units)
    write_other_strings()
    grand_regions = [r[0] for r in REGIONS]
    grand_factions = [f[0] for f in FACTIONS]
    region_lines("названия областей (Великая кампания)", grand_regions).write("regions_grand.txt")
    faction_strings("названия государств (Великая кампания)", grand_factions).write("factions_grand.txt")
    region_lines("названия областей (Северная война)", NORTH_REGIONS).write("regions_north.txt")
    faction_strings("названия государств (Северная война)", NORTH_FACTIONS).write("factions_north.txt")
    write_text(STARTPOS_DIR / "grand_campaign.txt",
               startpos_lines("Великая кампания", grand_factions, grand_regions, grand_units,
                              files=("regions_grand.txt", "factions_grand.txt")))
    write_text(STARTPOS_DIR / "northern_war.txt",
               startpos_lines("Северная война", NORTH_FACTIONS, NORTH_REGIONS, north_units,
                              files=("regions_north.txt", "factions_north.txt"),
                              prodfiles=(UNITS_NORTH_FILE, BUILDINGS_FILE), start_year=1205))


if __name__ == "__main__":
    main()
