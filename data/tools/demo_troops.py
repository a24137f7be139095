"""Troop types of the demo game: archetypes, culture rosters, faction elites, mercenaries, war
machines, ships, agents. make_demo_game.py turns them into rows of the unit table.

Stats are (skill, charge, defence, armour, morale) = unit parameters 15 to 19.
"""

# key: singular, plural, class, category, weight, formation, skeleton, discipline, status,
#      recruit kind, men, cost, upkeep, stats, run speed, missile, ammo, support ranks,
#      shield (code, defence, strength), piercing, vs cavalry (attack, defence), morale bonus,
#      buildings, resources, periods, abilities, AI roles, description of the role
ARCHETYPES = {
    "militia": dict(
        sing="ополченец", pl="ополченцы", cls=0, cat="militia", weight="light", form="line",
        skel="sk_spear", disc="low", status="militia", recruit="levy", men=60, cost=120,
        upkeep=60, stats=(2, 1, 1, 0, 1), run=11, missile="none", ammo=0, support=0,
        shield=(1, 1, 2), ap=0, vcav=(0, 1), mbonus=0, needs=[], res=[], periods=["all"],
        abil=["ford"], roles=["reserve", "line"],
        role="Наспех собранные горожане и крестьяне с копьями и топорами. Дёшевы, многочисленны и "
             "бегут при первом серьёзном натиске"),
    "spearmen": dict(
        sing="копейщик", pl="копейщики", cls=0, cat="spear", weight="medium", form="line",
        skel="sk_spear", disc="normal", status="normal", recruit="regular", men=60, cost=200,
        upkeep=100, stats=(3, 1, 3, 1, 3), run=11, missile="none", ammo=0, support=1,
        shield=(2, 2, 3), ap=0, vcav=(2, 3), mbonus=0, needs=["barracks"], res=["timber"],
        periods=["all"], abil=["shieldwall"], roles=["line"],
        role="Основа любого войска: держат строй и не дают коннице прорваться к стрелкам"),
    "pikemen": dict(
        sing="пикинёр", pl="пикинёры", cls=0, cat="spear", weight="medium", form="square",
        skel="sk_pike", disc="disciplined", status="normal", recruit="regular", men=80, cost=300,
        upkeep=140, stats=(3, 1, 4, 2, 4), run=10, missile="none", ammo=0, support=2,
        shield=(0, 0, 0), ap=0, vcav=(3, 5), mbonus=1, needs=["barracks2"], res=["timber", "iron"],
        periods=["high", "late"], abil=["square"], roles=["line", "support"],
        role="Длинные пики в несколько рядов превращают строй в ощетинившуюся стену, о которую "
             "разбивается любая атака конницы"),
    "swordsmen": dict(
        sing="мечник", pl="мечники", cls=0, cat="melee", weight="medium", form="line",
        skel="sk_sword", disc="normal", status="normal", recruit="regular", men=50, cost=380,
        upkeep=160, stats=(5, 3, 3, 3, 4), run=11, missile="none", ammo=0, support=0,
        shield=(3, 2, 4), ap=1, vcav=(0, 0), mbonus=0, needs=["barracks2", "smithy"],
        res=["iron"], periods=["all"], abil=[], roles=["line", "shock"],
        role="Опытные бойцы ближнего боя с мечом и щитом, хорошо рубятся с любой пехотой"),
    "axemen": dict(
        sing="топорщик", pl="топорщики", cls=0, cat="melee", weight="medium", form="wedge",
        skel="sk_axe", disc="impetuous", status="normal", recruit="regular", men=50, cost=360,
        upkeep=150, stats=(5, 5, 1, 2, 4), run=12, missile="none", ammo=0, support=0,
        shield=(0, 0, 0), ap=2, vcav=(0, 0), mbonus=1, needs=["barracks2"], res=["iron"],
        periods=["early", "high"], abil=["warcry"], roles=["shock"],
        role="Тяжёлые секиры проламывают щиты и шлемы, но сами топорщики почти не защищены"),
    "halberdiers": dict(
        sing="алебардщик", pl="алебардщики", cls=0, cat="spear", weight="heavy", form="line",
        skel="sk_pike", disc="disciplined", status="normal", recruit="regular", men=60, cost=420,
        upkeep=170, stats=(4, 4, 2, 3, 5), run=10, missile="none", ammo=0, support=1,
        shield=(0, 0, 0), ap=2, vcav=(3, 3), mbonus=1, needs=["barracks3", "smithy2"],
        res=["iron"], periods=["high", "late"], abil=[], roles=["line", "support"],
        role="Алебарда колет, рубит и стаскивает всадника с седла: грозный противник и для пехоты, "
             "и для латной конницы"),
    "heavy_inf": dict(
        sing="латник", pl="латники", cls=0, cat="melee", weight="heavy", form="line",
        skel="sk_sword", disc="disciplined", status="elite", recruit="regular", men=50, cost=600,
        upkeep=220, stats=(6, 4, 4, 5, 6), run=9, missile="none", ammo=0, support=0,
        shield=(3, 3, 5), ap=1, vcav=(0, 1), mbonus=2, needs=["barracks3", "armourer2"],
        res=["iron"], periods=["high", "late"], abil=[], roles=["line", "shock"],
        role="Пешие воины в тяжёлой броне. Медлительны, зато почти неуязвимы для стрел"),
    "shieldbearers": dict(
        sing="щитоносец", pl="щитоносцы", cls=0, cat="melee", weight="medium", form="shieldwall",
        skel="sk_spear", disc="disciplined", status="normal", recruit="regular", men=60, cost=300,
        upkeep=130, stats=(3, 2, 5, 3, 4), run=10, missile="none", ammo=0, support=1,
        shield=(4, 3, 6), ap=0, vcav=(1, 2), mbonus=1, needs=["barracks2"], res=["timber"],
        periods=["early", "high"], abil=["shieldwall"], roles=["line"],
        role="Большие щиты сомкнуты в сплошную стену: такой строй долго держит удар"),
    "archers": dict(
        sing="лучник", pl="лучники", cls=0, cat="missile", weight="light", form="loose",
        skel="sk_bow", disc="normal", status="normal", recruit="regular", men=60, cost=240,
        upkeep=110, stats=(2, 1, 1, 0, 2), run=12, missile="short_bow", ammo=30, support=0,
        shield=(0, 0, 0), ap=0, vcav=(0, 0), mbonus=0, needs=["range"], res=["timber"],
        periods=["all"], abil=["fire_arrows", "stakes"], roles=["shooters"],
        role="Стрелки с простыми луками осыпают врага стрелами издалека, но в рукопашной слабы"),
    "longbowmen": dict(
        sing="стрелок с длинным луком", pl="стрелки с длинным луком", cls=0, cat="missile",
        weight="light", form="loose", skel="sk_bow", disc="disciplined", status="normal",
        recruit="regular", men=60, cost=420, upkeep=170, stats=(3, 1, 1, 1, 4), run=12,
        missile="long_bow", ammo=30, support=0, shield=(0, 0, 0), ap=1, vcav=(0, 0), mbonus=1,
        needs=["range2"], res=["timber"], periods=["high", "late"], abil=["stakes", "fire_arrows"],
        roles=["shooters"],
        role="Годы упражнений дали им силу натянуть тугой длинный лук: их стрелы летят дальше "
             "всех прочих"),
    "crossbowmen": dict(
        sing="арбалетчик", pl="арбалетчики", cls=0, cat="missile", weight="medium", form="line",
        skel="sk_xbow", disc="normal", status="normal", recruit="regular", men=60, cost=360,
        upkeep=150, stats=(2, 1, 2, 2, 3), run=11, missile="light_crossbow", ammo=25,
        support=0, shield=(2, 1, 2), ap=0, vcav=(0, 0), mbonus=0, needs=["range2", "smithy2"],
        res=["iron", "timber"], periods=["high", "late"], abil=[], roles=["shooters"],
        role="Арбалет бьёт медленно, но его болт пробивает кольчугу с сотни шагов"),
    "slingers": dict(
        sing="пращник", pl="пращники", cls=0, cat="missile", weight="light", form="loose",
        skel="sk_sling", disc="low", status="militia", recruit="levy", men=60, cost=160,
        upkeep=80, stats=(1, 1, 1, 0, 1), run=13, missile="sling_stone", ammo=40, support=0,
        shield=(0, 0, 0), ap=0, vcav=(0, 0), mbonus=0, needs=[], res=[], periods=["all"],
        abil=["hide_grass"], roles=["shooters", "scout"],
        role="Пастушья праща в умелых руках оглушает даже бойца в шлеме"),
    "javelinmen": dict(
        sing="метатель дротиков", pl="метатели дротиков", cls=0, cat="missile", weight="light",
        form="loose", skel="sk_javelin", disc="normal", status="normal", recruit="regular",
        men=50, cost=200, upkeep=90, stats=(3, 2, 1, 0, 2), run=13, missile="javelin", ammo=6,
        support=0, shield=(1, 1, 1), ap=1, vcav=(1, 0), mbonus=0, needs=["barracks"],
        res=["timber"], periods=["early", "high"], abil=["hide_forest"],
        roles=["shooters", "flank"],
        role="Лёгкие бойцы с пучком дротиков: бросок перед сшибкой расстраивает вражеский строй"),
    "skirmishers": dict(
        sing="застрельщик", pl="застрельщики", cls=0, cat="missile", weight="light",
        form="loose", skel="sk_javelin", disc="normal", status="normal", recruit="regular",
        men=40, cost=220, upkeep=100, stats=(2, 1, 1, 0, 2), run=14, missile="dart", ammo=10,
        support=0, shield=(0, 0, 0), ap=0, vcav=(0, 0), mbonus=0, needs=["range"], res=[],
        periods=["all"], abil=["hide_forest", "hide_grass"], roles=["scout", "flank"],
        role="Быстрые и лёгкие, они завязывают бой, тревожат врага и уходят от погони"),
    "hunters": dict(
        sing="охотник", pl="охотники", cls=0, cat="missile", weight="light", form="loose",
        skel="sk_bow", disc="normal", status="normal", recruit="regular", men=40, cost=280,
        upkeep=120, stats=(3, 1, 1, 0, 3), run=14, missile="short_bow", ammo=24, support=0,
        shield=(0, 0, 0), ap=0, vcav=(0, 0), mbonus=0, needs=["hunting_lodge"],
        res=["furs"], periods=["all"], abil=["hide_forest", "fire_arrows"],
        roles=["shooters", "scout"],
        role="Звероловы и следопыты: в лесу их не видно, а бьют они без промаха"),
    "handgunners": dict(
        sing="пищальник", pl="пищальники", cls=0, cat="missile", weight="medium", form="line",
        skel="sk_gun", disc="normal", status="normal", recruit="regular", men=50, cost=500,
        upkeep=200, stats=(2, 1, 1, 1, 3), run=10, missile="hand_gun", ammo=20, support=0,
        shield=(0, 0, 0), ap=0, vcav=(0, 0), mbonus=0, needs=["range3", "siege_works3"],
        res=["saltpetre", "iron"], periods=["late"], abil=[], roles=["shooters"],
        role="Грохот и дым их ручниц пугают людей и коней сильнее, чем сами пули"),
    "guards": dict(
        sing="гвардеец", pl="гвардейцы", cls=0, cat="melee", weight="heavy", form="line",
        skel="sk_sword", disc="disciplined", status="guard", recruit="elite", men=40, cost=800,
        upkeep=300, stats=(7, 5, 5, 6, 8), run=11, missile="none", ammo=0, support=0,
        shield=(3, 3, 6), ap=1, vcav=(2, 2), mbonus=3, needs=["barracks4", "armourer3"],
        res=["iron"], periods=["high", "late"], abil=["warcry"], roles=["shock", "reserve"],
        role="Лучшие воины страны, личная стража правителя; стоят насмерть"),
    "scouts": dict(
        sing="разведчик", pl="разведчики", cls=1, cat="light_cav", weight="light", form="loose",
        skel="sk_horse_sword", disc="normal", status="normal", recruit="regular", men=30,
        cost=250, upkeep=120, stats=(2, 2, 1, 0, 2), run=30, missile="none", ammo=0, support=0,
        shield=(1, 1, 1), ap=0, vcav=(0, 0), mbonus=0, needs=["stables"], res=["horses"],
        periods=["all"], abil=["hide_grass", "ford"], roles=["scout"],
        role="Лёгкие всадники на выносливых конях: видят врага первыми и быстро уходят"),
    "light_cav": dict(
        sing="лёгкий всадник", pl="лёгкие всадники", cls=1, cat="light_cav", weight="light",
        form="loose", skel="sk_horse_sword", disc="normal", status="normal", recruit="regular",
        men=40, cost=350, upkeep=150, stats=(3, 4, 1, 1, 3), run=28, missile="none", ammo=0,
        support=0, shield=(1, 1, 2), ap=0, vcav=(1, 0), mbonus=0, needs=["stables"],
        res=["horses"], periods=["all"], abil=["wedge"], roles=["flank", "scout"],
        role="Быстрая конница для преследования бегущих и ударов во фланг"),
    "horse_archers": dict(
        sing="конный лучник", pl="конные лучники", cls=1, cat="light_cav", weight="light",
        form="loose", skel="sk_horse_bow", disc="normal", status="normal", recruit="regular",
        men=40, cost=420, upkeep=180, stats=(2, 2, 1, 1, 3), run=29, missile="composite_bow",
        ammo=24, support=0, shield=(0, 0, 0), ap=0, vcav=(0, 0), mbonus=0,
        needs=["stables2", "range"], res=["horses"], periods=["all"],
        abil=["feigned_flight"], roles=["shooters", "flank"],
        role="Стреляют на скаку и ускользают от любой погони; изматывают врага до сшибки"),
    "horse_javelins": dict(
        sing="конный метатель", pl="конные метатели", cls=1, cat="light_cav", weight="light",
        form="loose", skel="sk_horse_sword", disc="normal", status="normal", recruit="regular",
        men=40, cost=380, upkeep=160, stats=(3, 3, 1, 1, 3), run=28, missile="javelin", ammo=6,
        support=0, shield=(1, 1, 2), ap=1, vcav=(0, 0), mbonus=0, needs=["stables2"],
        res=["horses"], periods=["early", "high"], abil=["feigned_flight"],
        roles=["flank", "shooters"],
        role="Подскакивают, мечут дротики и уходят, не принимая рукопашной"),
    "lancers": dict(
        sing="копейный всадник", pl="копейные всадники", cls=1, cat="heavy_cav",
        weight="medium", form="wedge", skel="sk_horse_lance", disc="normal", status="normal",
        recruit="regular", men=40, cost=500, upkeep=200, stats=(4, 6, 2, 4, 4), run=24,
        missile="none", ammo=0, support=0, shield=(2, 2, 3), ap=1, vcav=(2, 1), mbonus=1,
        needs=["stables2", "smithy"], res=["horses", "iron"], periods=["all"], abil=["wedge"],
        roles=["shock", "flank"],
        role="Удар сомкнутых копий на полном скаку сминает лёгкую пехоту"),
    "medium_cav": dict(
        sing="конный дружинник", pl="конные дружинники", cls=1, cat="heavy_cav",
        weight="medium", form="wedge", skel="sk_horse_sword", disc="disciplined",
        status="retinue", recruit="regular", men=40, cost=560, upkeep=220, stats=(5, 5, 3, 5, 5),
        run=24, missile="none", ammo=0, support=0, shield=(3, 2, 4), ap=1, vcav=(2, 2),
        mbonus=1, needs=["stables3"], res=["horses", "iron"], periods=["early", "high"],
        abil=["wedge"], roles=["shock", "reserve"],
        role="Дружина знатного воина: хорошо вооружена и привыкла к долгим походам"),
    "knights": dict(
        sing="рыцарь", pl="рыцари", cls=1, cat="heavy_cav", weight="heavy", form="wedge",
        skel="sk_horse_lance", disc="impetuous", status="elite", recruit="elite", men=30,
        cost=900, upkeep=320, stats=(6, 8, 4, 7, 7), run=22, missile="none", ammo=0, support=0,
        shield=(3, 3, 5), ap=2, vcav=(3, 2), mbonus=2, needs=["stables3", "knights_hall"],
        res=["horses", "iron"], periods=["high", "late"], abil=["wedge", "frighten"],
        roles=["shock"],
        role="Закованные в сталь всадники на могучих конях; их атака решает исход сражений, "
             "если их не остановить пиками"),
    "heavy_lancers": dict(
        sing="латный всадник", pl="латные всадники", cls=1, cat="heavy_cav",
        weight="very_heavy", form="wedge", skel="sk_horse_lance", disc="disciplined",
        status="elite", recruit="elite", men=30, cost=1000, upkeep=360, stats=(6, 9, 4, 8, 7),
        run=21, missile="none", ammo=0, support=0, shield=(0, 0, 0), ap=3, vcav=(3, 3),
        mbonus=2, needs=["stables4", "armourer3"], res=["horses", "iron"], periods=["late"],
        abil=["wedge", "frighten"], roles=["shock"],
        role="Всадник и конь целиком укрыты латами; таранный удар их не знает себе равных"),
}

# Fourteen troop types of each culture, in the order the table lists them.
ROSTERS = {
    "north": ["militia", "spearmen", "axemen", "swordsmen", "shieldbearers", "archers",
              "longbowmen", "javelinmen", "skirmishers", "heavy_inf", "scouts", "light_cav",
              "medium_cav", "horse_javelins"],
    "west": ["militia", "spearmen", "pikemen", "swordsmen", "halberdiers", "heavy_inf",
             "crossbowmen", "archers", "handgunners", "guards", "scouts", "lancers", "knights",
             "heavy_lancers"],
    "steppe": ["militia", "spearmen", "archers", "javelinmen", "skirmishers", "swordsmen",
               "scouts", "light_cav", "horse_archers", "horse_javelins", "lancers",
               "medium_cav", "heavy_lancers", "guards"],
    "mountain": ["militia", "spearmen", "axemen", "halberdiers", "heavy_inf", "crossbowmen",
                 "slingers", "javelinmen", "skirmishers", "hunters", "guards", "scouts",
                 "light_cav", "medium_cav"],
    "coast": ["militia", "spearmen", "swordsmen", "pikemen", "crossbowmen", "archers",
              "slingers", "javelinmen", "shieldbearers", "handgunners", "guards", "light_cav",
              "lancers", "knights"],
    "forest": ["militia", "spearmen", "axemen", "hunters", "archers", "longbowmen",
               "javelinmen", "skirmishers", "shieldbearers", "swordsmen", "scouts", "light_cav",
               "horse_archers", "medium_cav"],
    "south": ["militia", "spearmen", "swordsmen", "shieldbearers", "archers", "crossbowmen",
              "slingers", "javelinmen", "skirmishers", "guards", "light_cav", "horse_archers",
              "lancers", "knights"],
    "east": ["militia", "spearmen", "pikemen", "swordsmen", "heavy_inf", "archers",
             "crossbowmen", "javelinmen", "guards", "scouts", "horse_archers", "lancers",
             "heavy_lancers", "knights"],
}

# Changes each culture makes to its archetypes: added to (skill, charge, defence, armour, morale),
# to the run speed of foot and horse, and a cost factor.
CULTURE_MODS = {
    "north": dict(stats=(0, 1, 0, 0, 1), run_foot=0, run_horse=0, cost=1.0, terrain=["forest", "snow"], climate=["cold", "wet"]),
    "west": dict(stats=(0, 0, 0, 1, 0), run_foot=-1, run_horse=-1, cost=1.1, terrain=["plains", "hills"], climate=["temperate", "wet"]),
    "steppe": dict(stats=(0, 0, -1, -1, 0), run_foot=1, run_horse=2, cost=0.9, terrain=["plains", "desert"], climate=["steppe", "dry"]),
    "mountain": dict(stats=(0, 0, 1, 0, 1), run_foot=0, run_horse=-2, cost=1.0, terrain=["mountains", "hills", "snow"], climate=["mountain", "cold"]),
    "coast": dict(stats=(0, 0, 0, 0, 0), run_foot=0, run_horse=0, cost=0.95, terrain=["coast", "plains"], climate=["temperate", "wet"]),
    "forest": dict(stats=(1, 0, 0, -1, 0), run_foot=1, run_horse=0, cost=0.9, terrain=["forest", "marsh"], climate=["wet", "cold", "temperate"]),
    "south": dict(stats=(1, 0, 0, 0, -1), run_foot=0, run_horse=1, cost=1.0, terrain=["desert", "hills", "coast"], climate=["dry", "temperate"]),
    "east": dict(stats=(0, 0, 1, 1, 0), run_foot=0, run_horse=0, cost=1.15, terrain=["plains", "desert", "hills"], climate=["dry", "steppe", "temperate"]),
}

CULTURE_FLAVOUR = {
    "north": "На севере воюют упорно и не боятся ни холода, ни долгих зимних походов.",
    "west": "Западные земли славятся оружейниками, и даже простые воины там одеты лучше соседей.",
    "steppe": "Степняки с детства в седле: их отряды подвижны, но не любят долгого стояния в строю.",
    "mountain": "Горцы привыкли драться на узких тропах и перевалах, где стойкость важнее быстроты.",
    "coast": "Приморские города платят за войну серебром и охотно набирают отряды на время похода.",
    "forest": "Лесные племена знают каждую тропу, нападают из засад и исчезают среди деревьев.",
    "south": "Южане сражаются под палящим солнцем; их воины ловки и хорошо владеют оружием.",
    "east": "Восточные державы содержат большие постоянные войска, обученные по старым уставам.",
}

# key, archetype, singular, plural, changes of stats, extra description
ELITES = [
    ("altgard", "altgard_retinue", "heavy_inf", "Альтгардский дружинник", "Альтгардские дружинники", (1, 1, 0, 0, 2),
     "Королевская дружина Альтгарда, поклявшаяся умереть рядом со своим государем."),
    ("brennmark", "brennmark_gendarmes", "knights", "Бреннмаркский жандарм", "Бреннмаркские жандармы", (1, 1, 0, 1, 0),
     "Тяжёлая конница маркграфа, цвет бреннмаркского дворянства."),
    ("velmora", "velmora_halberd_guard", "halberdiers", "Вельморский гвардейский алебардщик", "Вельморские гвардейские алебардщики", (1, 1, 1, 1, 2),
     "Стража герцогского дворца, которую берут в поход лишь в самые тяжёлые годы."),
    ("isgard", "isgard_axe_guard", "axemen", "Исгардский секироносец", "Исгардские секироносцы", (2, 2, 1, 2, 2),
     "Дружинники ярла с огромными двуручными секирами."),
    ("ravensk", "ravensk_streltsy", "handgunners", "Равенский стрелец", "Равенские стрельцы", (1, 1, 1, 0, 1),
     "Княжеские стрельцы с пищалями и бердышами, живущие в особой слободе."),
    ("osterholm", "osterholm_reiters", "heavy_lancers", "Остерхольмский рейтар", "Остерхольмские рейтары", (0, 0, 1, 0, 1),
     "Братья ордена в вороных латах, известные своей суровостью."),
    ("sulen", "sulen_khan_guard", "horse_archers", "Суленский ханский гвардеец", "Суленские ханские гвардейцы", (2, 2, 1, 2, 3),
     "Личная стража кагана: лучшие лучники степи на лучших конях."),
    ("tarvish", "tarvish_batyrs", "medium_cav", "Тарвишский батыр", "Тарвишские батыры", (1, 2, 0, 0, 2),
     "Прославленные богатыри орды, ищущие поединков с вражескими вождями."),
    ("karsk", "karsk_mountain_shooters", "crossbowmen", "Карский горный стрелок", "Карские горные стрелки", (1, 0, 1, 1, 2),
     "Стрелки горной твердыни бьют сверху вниз из тяжёлых арбалетов."),
    ("zaberg", "zaberg_hammermen", "axemen", "Забергский молотобоец", "Забергские молотобойцы", (1, 1, 2, 2, 2),
     "Рудокопы с боевыми молотами, крепкие как скалы их родины."),
    ("lismar", "lismar_marines", "swordsmen", "Лисмарский морской пехотинец", "Лисмарские морские пехотинцы", (1, 0, 0, 0, 1),
     "Абордажные бойцы республики, одинаково уверенные на палубе и на берегу."),
    ("hessary", "hessary_pavisiers", "crossbowmen", "Хессарийский павезьер", "Хессарийские павезьеры", (0, 0, 3, 1, 1),
     "Арбалетчики лиги с высокими щитами-павезами, за которыми перезаряжают оружие."),
    ("gorvel", "gorvel_trackers", "hunters", "Горвельский ловчий", "Горвельские ловчие", (1, 1, 0, 0, 2),
     "Вожаки племенных охот, которые выслеживают врага так же, как зверя."),
    ("kolvar", "kolvar_bearskins", "axemen", "Колварский медвежий воин", "Колварские медвежьи воины", (2, 3, -1, 0, 3),
     "Воины в медвежьих шкурах, впадающие в боевое неистовство."),
    ("mirgal", "mirgal_desert_riders", "light_cav", "Миргальский всадник пустыни", "Миргальские всадники пустыни", (1, 1, 0, 0, 1),
     "Быстрые всадники эмира, способные днями идти по пескам без воды."),
    ("dravia", "dravia_veteran_shields", "shieldbearers", "Дравийский щитоносец-ветеран", "Дравийские щитоносцы-ветераны", (2, 1, 1, 1, 2),
     "Старые воины царской фаланги, прошедшие не одну войну."),
    ("tamaran", "tamaran_immortals", "guards", "Тамаранский бессмертный", "Тамаранские бессмертные", (0, 0, 0, 0, 1),
     "Отборная гвардия императора; место павшего тотчас занимает новый воин."),
    ("kelmir", "kelmir_cataphracts", "heavy_lancers", "Кельмирский катафракт", "Кельмирские катафракты", (0, 0, 0, 1, 0),
     "Всадники хана в чешуйчатой броне на закованных в броню конях."),
]

# key, archetype, singular, plural, description
MERCENARIES = [
    ("merc_spearmen", "spearmen", "Наёмный копейщик", "Наёмные копейщики", "Копейщики, которые служат тому, кто платит."),
    ("merc_crossbowmen", "crossbowmen", "Наёмный арбалетчик", "Наёмные арбалетчики", "Арбалетчики вольных рот, кочующих от войны к войне."),
    ("merc_free_swords", "swordsmen", "Вольный мечник", "Вольные мечники", "Бывшие дружинники, оставшиеся без господина."),
    ("merc_wandering_archers", "archers", "Бродячий лучник", "Бродячие лучники", "Лучники без роду и племени, нанимающиеся на один поход."),
    ("merc_riders", "light_cav", "Наёмный всадник", "Наёмные всадники", "Конные наёмники, готовые на всё ради добычи."),
    ("merc_steppe_riders", "horse_archers", "Степной наёмник", "Степные наёмники", "Конные лучники из степи, продающие свои луки оседлым народам."),
    ("merc_highlanders", "axemen", "Горский наёмник", "Горские наёмники", "Горцы, спустившиеся в долины в поисках серебра."),
    ("merc_sea_raiders", "swordsmen", "Морской разбойник", "Морские разбойники", "Пираты побережья, которых нанимают на время войны."),
    ("merc_free_company", "heavy_inf", "Воин вольной дружины", "Вольная дружина", "Прославленная рота латников со своим знаменем и уставом."),
    ("merc_convicts", "militia", "Беглый каторжник", "Беглые каторжники", "Отчаянные люди, которым нечего терять."),
    ("merc_pilgrims", "spearmen", "Воин-пилигрим", "Воины-пилигримы", "Паломники, взявшие в руки оружие во имя веры."),
    ("merc_slingers", "slingers", "Наёмный пращник", "Наёмные пращники", "Островные пращники, известные меткостью."),
]

# key, singular, plural, missile, crew, stats, cost, upkeep, cultures, needs, periods,
# description
MACHINES = [
    ("ballista", "Баллиста", "Баллисты", "ballista_bolt", 12, (1, 0, 1, 0, 2), 600, 200, ["west", "south", "east", "coast"], ["siege_works"], ["early", "high"], "Огромный станковый лук; его болт пронзает несколько человек подряд."),
    ("scorpion", "Скорпион", "Скорпионы", "scorpion_bolt", 8, (1, 0, 1, 0, 2), 450, 150, ["east", "south"], ["siege_works"], ["early", "high"], "Лёгкая метательная машина для полевого боя."),
    ("catapult", "Катапульта", "Катапульты", "catapult_stone", 16, (1, 0, 1, 0, 2), 700, 220, ["north", "west", "mountain", "coast", "forest", "steppe"], ["siege_works"], ["all"], "Метает камни в стены и в сомкнутые ряды врага."),
    ("fire_catapult", "Огненная катапульта", "Огненные катапульты", "catapult_fire", 16, (1, 0, 1, 0, 2), 800, 240, ["south", "east"], ["siege_works2"], ["high", "late"], "Бросает горшки с горючей смесью, поджигая ворота и крыши."),
    ("trebuchet", "Требушет", "Требушеты", "trebuchet_stone", 20, (1, 0, 1, 0, 3), 1000, 280, ["west", "east", "coast"], ["siege_works2"], ["high", "late"], "Противовесная машина, разбивающая самые толстые стены."),
    ("heavy_trebuchet", "Большой требушет", "Большие требушеты", "trebuchet_fire", 24, (1, 0, 1, 0, 3), 1300, 340, ["west"], ["siege_works3"], ["late"], "Громада из брёвен и канатов, которую собирают прямо под стенами."),
    ("bombard", "Бомбарда", "Бомбарды", "bombard_ball", 14, (1, 0, 1, 0, 3), 1400, 380, ["west", "east", "mountain"], ["siege_works3"], ["late"], "Пушка, стреляющая каменными ядрами; её рёв слышен за много вёрст."),
    ("great_bombard", "Великая бомбарда", "Великие бомбарды", "bombard_ball", 20, (1, 0, 1, 0, 4), 2200, 500, ["east"], ["siege_works3", "mine3"], ["late"], "Чудовищное орудие, которое тянут сорок пар волов."),
    ("culverin", "Кулеврина", "Кулеврины", "culverin_shot", 10, (1, 0, 1, 0, 3), 1200, 320, ["west", "coast"], ["siege_works3"], ["late"], "Длинноствольное орудие, бьющее далеко и точно."),
    ("fire_siphon", "Огнемётный сифон", "Огнемётные сифоны", "liquid_fire", 8, (2, 0, 1, 0, 3), 900, 260, ["south"], ["siege_works2"], ["high", "late"], "Медная труба, из которой под напором льётся жидкий огонь."),
]

# key, singular, plural, ship name, (crew, guns, hull, speed, cargo), missile, cost, upkeep,
# cultures, needs, periods, description
SHIPS = [
    ("river_boat", "Речная ладья", "Речные ладьи", "ladja", (20, 0, 6, 4, 2), "none", 250, 80, ["north", "forest"], ["port"], ["all"], "Быстрая плоскодонная ладья для рек и озёр."),
    ("strug", "Струг", "Струги", "strug", (30, 0, 8, 4, 3), "none", 300, 90, ["forest", "north"], ["shipyard"], ["early", "high"], "Лёгкое гребное судно, способное пройти по мелководью."),
    ("longship", "Боевая ладья", "Боевые ладьи", "draka", (40, 0, 10, 5, 2), "none", 450, 120, ["north"], ["shipyard"], ["early", "high"], "Длинный корабль северных мореходов с высоким резным носом."),
    ("knorr", "Кнорр", "Кнорры", "knorr", (15, 0, 12, 3, 6), "none", 350, 90, ["north", "coast"], ["shipyard"], ["early"], "Пузатое торговое судно, ходящее под парусом в открытом море."),
    ("cog", "Когг", "Когги", "kogge", (40, 2, 16, 3, 6), "short_bow", 600, 150, ["west", "coast", "north"], ["shipyard2"], ["high", "late"], "Высокобортный парусник с боевыми площадками на носу и корме."),
    ("holk", "Хольк", "Хольки", "holk", (50, 4, 18, 3, 7), "light_crossbow", 750, 180, ["coast", "west"], ["shipyard3"], ["late"], "Большой грузовой корабль, легко превращаемый в боевой."),
    ("galley", "Галера", "Галеры", "galera", (60, 2, 12, 5, 3), "ship_ballista", 650, 170, ["south", "coast", "east"], ["shipyard"], ["all"], "Гребное судно с тараном, хозяин тёплых морей."),
    ("war_galley", "Боевая галера", "Боевые галеры", "war_galera", (80, 4, 16, 5, 2), "ship_ballista", 900, 220, ["south", "east"], ["shipyard2"], ["high", "late"], "Галера с двумя рядами вёсел и баллистами на палубе."),
    ("great_galley", "Большая галера", "Большие галеры", "great_galera", (120, 6, 20, 4, 5), "ship_ballista", 1200, 300, ["coast"], ["shipyard3"], ["late"], "Торговая и военная галера лиги, вмещающая целый отряд."),
    ("dromon", "Дромон", "Дромоны", "dromon", (100, 4, 18, 5, 3), "liquid_fire", 1100, 280, ["south"], ["shipyard3"], ["high"], "Огненосный корабль южного флота, страшный для деревянных соседей."),
    ("carrack", "Каракка", "Каракки", "karakka", (90, 8, 24, 3, 8), "culverin_shot", 1500, 360, ["west", "coast"], ["shipyard3"], ["late"], "Могучий многомачтовый корабль с пушками в надстройках."),
    ("flag_carrack", "Флагманская каракка", "Флагманские каракки", "flagship", (140, 12, 30, 3, 8), "culverin_shot", 2200, 520, ["coast"], ["shipyard4"], ["late"], "Гордость флота: плавучая крепость адмирала."),
    ("bark", "Барк", "Барки", "bark", (25, 0, 10, 4, 5), "none", 400, 100, ["coast", "south", "steppe"], ["port2"], ["all"], "Небольшое каботажное судно купцов."),
    ("fireship", "Брандер", "Брандеры", "brander", (10, 0, 6, 4, 0), "none", 300, 60, ["coast", "west", "south"], ["shipyard2"], ["high", "late"], "Старое судно, набитое смолой и хворостом, которое пускают на вражеский флот."),
]

# key, singular, plural, class, needs, periods, description
AGENTS = [
    ("spy", "Лазутчик", "Лазутчики", 5, ["spy_den"], ["all"], "Тайно проникает в чужие города и войска, выведывает их силы и открывает ворота."),
    ("assassin", "Наёмный убийца", "Наёмные убийцы", 6, ["spy_den2"], ["all"], "Устраняет вражеских полководцев, послов и купцов. Каждая неудача может стоить ему жизни."),
    ("diplomat", "Посол", "Послы", 7, ["envoy_house"], ["all"], "Ведёт переговоры, заключает союзы и подкупает чужих военачальников."),
    ("princess", "Княжна", "Княжны", 7, ["town_hall3"], ["all"], "Дочь правящего дома; её брак может скрепить союз или принести целую провинцию."),
    ("merchant", "Купец", "Купцы", 8, ["market2"], ["all"], "Скупает товары и держит торговлю в богатых провинциях, принося казне доход."),
    ("priest", "Жрец", "Жрецы", 9, ["shrine"], ["all"], "Несёт веру в новые земли и укрепляет её в старых; усмиряет смуту."),
    ("heretic", "Еретик", "Еретики", 9, [], ["high", "late"], "Смущает народ ложным учением; появляется сам, набрать его нельзя."),
    ("general", "Полководец", "Полководцы", 10, ["town_hall"], ["all"], "Военачальник без собственного войска, которого можно поставить во главе армии."),
]

# Rows of class 4, which the game keeps but does not use.
UNUSED = [
    ("townsfolk", "Горожанин", "Горожане", "Мирные жители, бегущие по улицам во время штурма. Не набираются."),
    ("wagon_train", "Обоз", "Обозы", "Повозки с припасами, следующие за войском. Запись оставлена для совместимости."),
]
