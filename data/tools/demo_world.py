"""The invented world of the demo game: value lists, factions, regions, buildings, projectiles
and the troop types that make_demo_game.py turns into the game's files.

Everything here is made up for the demo. Names on the left of a pair are the game's internal
keys (plain ASCII, as the game files use them); texts on the right are the Russian texts that
the player sees.
"""

# ---------------------------------------------------------------------------------------------
# Value lists of the structure description (name, display text)
# ---------------------------------------------------------------------------------------------

CULTURES = [
    ("north", "Северная"),
    ("west", "Западная"),
    ("steppe", "Степная"),
    ("mountain", "Горская"),
    ("coast", "Приморская"),
    ("forest", "Лесная"),
    ("south", "Южная"),
    ("east", "Восточная"),
]

# Adjectives used in troop names: (singular masculine, plural), capitalised.
CULTURE_ADJ = {
    "north": ("Северный", "Северные"),
    "west": ("Западный", "Западные"),
    "steppe": ("Степной", "Степные"),
    "mountain": ("Горский", "Горские"),
    "coast": ("Приморский", "Приморские"),
    "forest": ("Лесной", "Лесные"),
    "south": ("Южный", "Южные"),
    "east": ("Восточный", "Восточные"),
}

PERIODS = [
    ("all", "Все эпохи"),
    ("early", "Раннее время"),
    ("high", "Расцвет"),
    ("late", "Закат"),
]

UNIT_CATEGORIES = [
    ("militia", "Ополчение"),
    ("melee", "Рукопашная пехота"),
    ("spear", "Копейщики"),
    ("missile", "Стрелки"),
    ("light_cav", "Лёгкая конница"),
    ("heavy_cav", "Тяжёлая конница"),
    ("siege", "Осадные машины"),
    ("naval", "Флот"),
    ("agent", "Агенты"),
    ("special", "Особые"),
]

DISCIPLINES = [
    ("normal", "Обычные"),
    ("low", "Нестойкие"),
    ("disciplined", "Дисциплинированные"),
    ("impetuous", "Горячие"),
    ("berserk", "Неистовые"),
]

FORMATIONS = [
    ("none", "Без строя"),
    ("line", "Линия"),
    ("loose", "Рассыпной строй"),
    ("wedge", "Клин"),
    ("square", "Каре"),
    ("shieldwall", "Стена щитов"),
    ("column", "Колонна"),
]

PROJECTILE_KINDS = [
    ("none", "Нет"),
    ("arrow", "Стрела"),
    ("bolt", "Болт"),
    ("stone", "Камень"),
    ("javelin", "Дротик"),
    ("axe", "Топор"),
    ("shot", "Ядро или пуля"),
    ("fire", "Зажигательный снаряд"),
]

PROJECTILE_EFFECTS = [
    ("fire", "Поджог"),
    ("stun", "Оглушение"),
    ("pierce", "Пробивает строй"),
    ("bounce", "Рикошет"),
    ("splash", "Разлёт осколков"),
    ("smoke", "Дым"),
    ("fear", "Страх"),
]

ABILITIES = [
    ("hide_forest", "Скрытность в лесу"),
    ("hide_grass", "Скрытность в траве"),
    ("stakes", "Установка кольев"),
    ("square", "Построение каре"),
    ("wedge", "Построение клином"),
    ("fire_arrows", "Огненные стрелы"),
    ("warcry", "Боевой клич"),
    ("ford", "Переправа вброд"),
    ("frighten", "Устрашение"),
    ("command", "Командование"),
    ("shieldwall", "Стена щитов"),
    ("feigned_flight", "Ложное бегство"),
]

RELIGIONS = [
    ("old_faith", "Старая вера"),
    ("light", "Церковь Света"),
    ("sky", "Культ Неба"),
    ("sun", "Солнечный культ"),
    ("ancestors", "Почитание предков"),
]

TERRAINS = [
    ("plains", "Равнина"),
    ("forest", "Лес"),
    ("hills", "Холмы"),
    ("mountains", "Горы"),
    ("marsh", "Болота"),
    ("desert", "Пустыня"),
    ("snow", "Снега"),
    ("coast", "Побережье"),
]

BUILDING_TYPES = [
    ("military", "Военные"),
    ("economy", "Хозяйство"),
    ("government", "Управление"),
    ("religion", "Вера"),
    ("health", "Благоустройство"),
    ("defence", "Оборона"),
    ("naval", "Море"),
]

# Columns of the building bonus matrix; the names are matched exactly, letter case included.
BUILDING_BONUSES = [
    ("order", "Порядок"),
    ("health", "Здоровье"),
    ("trade", "Торговля"),
    ("faith", "Вера"),
]

AI_PRIORITIES = [
    ("attack", "Нападение"),
    ("defence", "Оборона"),
    ("garrison", "Гарнизон"),
    ("siege", "Осада"),
    ("escort", "Сопровождение"),
    ("raid", "Набеги"),
]

UNREST_FACTORS = [
    ("suppress", "Подавление смуты"),
    ("tax", "Налоговый гнёт"),
    ("loot", "Склонность к грабежу"),
    ("piety", "Благочестие"),
    ("fear", "Устрашение населения"),
]

UNIT_WEIGHTS = [
    ("light", "Лёгкий"),
    ("medium", "Средний"),
    ("heavy", "Тяжёлый"),
    ("very_heavy", "Очень тяжёлый"),
]

SKELETONS = [
    ("sk_spear", "Копейщик"),
    ("sk_sword", "Мечник"),
    ("sk_axe", "Топорщик"),
    ("sk_pike", "Пикинёр"),
    ("sk_bow", "Лучник"),
    ("sk_xbow", "Арбалетчик"),
    ("sk_sling", "Пращник"),
    ("sk_javelin", "Метатель"),
    ("sk_gun", "Пищальник"),
    ("sk_horse_lance", "Всадник с копьём"),
    ("sk_horse_sword", "Всадник с мечом"),
    ("sk_horse_bow", "Конный лучник"),
    ("sk_crew", "Расчёт машины"),
    ("sk_ship", "Корабль"),
    ("sk_agent", "Агент"),
    ("sk_civilian", "Горожанин"),
]

# Values of unit parameter 4 ("Нрав").
TEMPERS = [
    ("calm", "Спокойный"),
    ("hot", "Горячий"),
    ("stubborn", "Упрямый"),
    ("wild", "Дикий"),
    ("fanatic", "Фанатичный"),
    ("timid", "Робкий"),
]

RESOURCES = [
    ("iron", "Железо"),
    ("horses", "Лошади"),
    ("timber", "Строевой лес"),
    ("stone", "Камень"),
    ("furs", "Меха"),
    ("salt", "Соль"),
    ("gold", "Золото"),
    ("saltpetre", "Селитра"),
    ("pitch", "Смола"),
    ("amber", "Янтарь"),
]

SEASONS = [
    ("spring", "Весна"),
    ("summer", "Лето"),
    ("autumn", "Осень"),
    ("winter", "Зима"),
]

AI_ROLES = [
    ("line", "Боевая линия"),
    ("flank", "Фланг"),
    ("shooters", "Стрелки"),
    ("shock", "Ударный отряд"),
    ("reserve", "Резерв"),
    ("siege", "Осада"),
    ("scout", "Разведка"),
    ("naval", "Флот"),
    ("support", "Поддержка"),
]

CLIMATES = [
    ("cold", "Холодный"),
    ("temperate", "Умеренный"),
    ("steppe", "Степной"),
    ("mountain", "Горный"),
    ("dry", "Засушливый"),
    ("wet", "Влажный"),
]

VOICES = [
    ("v_common", "Обычный говор"),
    ("v_north", "Северный говор"),
    ("v_west", "Западный говор"),
    ("v_steppe", "Степной говор"),
    ("v_mountain", "Горский говор"),
    ("v_coast", "Приморский говор"),
    ("v_forest", "Лесной говор"),
    ("v_south", "Южный говор"),
    ("v_east", "Восточный говор"),
]

SHIP_COLUMNS = [
    ("crew", "Экипаж"),
    ("guns", "Орудия"),
    ("hull", "Корпус"),
    ("speed", "Ход"),
    ("cargo", "Трюм"),
]

RECRUIT_KINDS = [
    ("regular", "Обычный набор"),
    ("levy", "Ополчение"),
    ("mercenary", "Наёмники"),
    ("elite", "Элита"),
    ("naval", "Морской набор"),
    ("special", "Особый"),
    ("none", "Не набирается"),
]

UNIT_STATUS = [
    ("normal", "Обычный"),
    ("guard", "Гвардия"),
    ("mercenary", "Наёмники"),
    ("militia", "Ополчение"),
    ("elite", "Элита"),
    ("retinue", "Свита полководца"),
]

REBEL_BEHAVIOUR = [
    ("join", "Переход к мятежникам"),
    ("desert", "Дезертирство"),
    ("loyal", "Верность гарнизона"),
]

BATTLE_MODES = [
    ("custom", "Отдельный бой"),
    ("historical", "Историческое сражение"),
    ("siege", "Осада"),
    ("naval", "Морской бой"),
    ("network", "Сетевая игра"),
]

TRAJECTORY = [
    ("gravity", "Тяготение"),
    ("arc", "Дуга"),
    ("spread", "Разброс"),
    ("drag", "Сопротивление воздуха"),
]

# Unit parameters (column "Параметры"): entry 3 is a projectile, entry 4 a temper; entries 15 to
# 19 are the five rated statistics.
UNIT_PARAMS = [
    ("width", "Ширина строя"),
    ("depth", "Глубина строя"),
    ("spacing", "Интервал между бойцами"),
    ("missile", "Метательное оружие"),
    ("temper", "Нрав"),
    ("walk", "Скорость шагом"),
    ("trot", "Скорость рысью"),
    ("run", "Скорость бегом"),
    ("turn", "Манёвренность"),
    ("accel", "Разгон"),
    ("march", "Дальность марша"),
    ("stamina", "Запас сил"),
    ("banner", "Номер знамени"),
    ("livery", "Номер раскраски"),
    ("zoc", "Зона контроля"),
    ("skill", "Бой"),
    ("charge", "Натиск"),
    ("defence", "Защита"),
    ("armour", "Броня"),
    ("morale", "Мораль"),
    ("ammo", "Боезапас"),
    ("rank", "Начальный опыт"),
    ("sight", "Дальность обзора"),
    ("hide", "Скрытность"),
]

# ---------------------------------------------------------------------------------------------
# Projectiles: name, display text, kind, damage, range, speed, accuracy, piercing, reload,
# effects, trajectory (gravity, arc, spread, drag)
# ---------------------------------------------------------------------------------------------

PROJECTILES = [
    ("none", "Нет метательного оружия", "none", 0, 0, 0, 0, 0, 0, [], None),
    ("javelin", "Дротик", "javelin", 5, 35, 22.5, 0.6, 1, 1.5, ["pierce"], (1, 0.8, 0.12, 0.02)),
    ("heavy_javelin", "Тяжёлый дротик", "javelin", 7, 30, 20, 0.55, 2, 2, ["pierce"], (1, 0.9, 0.14, 0.025)),
    ("throwing_axe", "Метательный топор", "axe", 8, 20, 18, 0.5, 2, 2.5, ["stun"], (1, 1, 0.15, 0.03)),
    ("sling_stone", "Камень пращи", "stone", 3, 110, 40, 0.45, 0, 1.2, ["stun"], (1, 0.7, 0.2, 0.01)),
    ("lead_bullet", "Свинцовая пуля пращи", "stone", 4, 130, 45, 0.5, 1, 1.2, [], (1, 0.65, 0.18, 0.01)),
    ("short_bow", "Короткий лук", "arrow", 3, 140, 55, 0.55, 0, 1, [], (1, 0.6, 0.1, 0.015)),
    ("long_bow", "Длинный лук", "arrow", 4, 190, 62, 0.6, 1, 1.3, [], (1, 0.62, 0.09, 0.012)),
    ("composite_bow", "Составной лук", "arrow", 4, 170, 60, 0.6, 1, 1.1, [], (1, 0.58, 0.1, 0.012)),
    ("fire_arrow", "Зажигательная стрела", "fire", 3, 130, 50, 0.5, 0, 1.6, ["fire", "fear"], (1, 0.6, 0.14, 0.02)),
    ("light_crossbow", "Лёгкий арбалет", "bolt", 5, 150, 70, 0.65, 2, 2.2, ["pierce"], (1, 0.3, 0.06, 0.01)),
    ("heavy_crossbow", "Тяжёлый арбалет", "bolt", 7, 170, 75, 0.7, 3, 3.5, ["pierce"], (1, 0.28, 0.05, 0.01)),
    ("repeating_crossbow", "Многозарядный арбалет", "bolt", 3, 90, 60, 0.45, 0, 0.6, [], (1, 0.35, 0.12, 0.015)),
    ("dart", "Метательная стрелка", "javelin", 3, 50, 28, 0.55, 1, 1, [], (1, 0.7, 0.12, 0.02)),
    ("ballista_bolt", "Болт баллисты", "bolt", 18, 250, 80, 0.6, 4, 6, ["pierce"], (1, 0.25, 0.04, 0.005)),
    ("scorpion_bolt", "Болт скорпиона", "bolt", 12, 220, 78, 0.65, 3, 4.5, ["pierce"], (1, 0.25, 0.05, 0.006)),
    ("catapult_stone", "Камень катапульты", "stone", 30, 300, 45, 0.35, 2, 12, ["splash", "bounce"], (1, 1.2, 0.25, 0.004)),
    ("catapult_fire", "Горящий горшок", "fire", 20, 280, 42, 0.3, 1, 14, ["fire", "fear", "smoke"], (1, 1.2, 0.28, 0.005)),
    ("trebuchet_stone", "Глыба требушета", "stone", 45, 400, 48, 0.3, 3, 20, ["splash", "bounce"], (1, 1.4, 0.3, 0.003)),
    ("trebuchet_fire", "Огненная бочка", "fire", 30, 380, 44, 0.25, 1, 22, ["fire", "smoke", "fear"], (1, 1.4, 0.32, 0.004)),
    ("bombard_ball", "Каменное ядро", "shot", 50, 350, 110, 0.35, 5, 30, ["bounce", "smoke", "fear"], (1, 0.4, 0.2, 0.002)),
    ("culverin_shot", "Ядро кулеврины", "shot", 25, 420, 130, 0.5, 4, 16, ["bounce", "smoke"], (1, 0.3, 0.12, 0.002)),
    ("hand_gun", "Пуля ручницы", "shot", 8, 100, 150, 0.35, 4, 5, ["smoke", "fear"], (1, 0.1, 0.2, 0.01)),
    ("ship_ballista", "Корабельная баллиста", "bolt", 15, 230, 76, 0.5, 3, 6, ["pierce"], (1, 0.26, 0.06, 0.006)),
    ("liquid_fire", "Жидкий огонь", "fire", 14, 40, 20, 0.8, 0, 8, ["fire", "fear", "smoke"], (1, 0.5, 0.3, 0.05)),
    ("harpoon", "Гарпун", "javelin", 10, 60, 30, 0.55, 2, 5, ["pierce"], (1, 0.6, 0.1, 0.02)),
]

# ---------------------------------------------------------------------------------------------
# Factions and regions of the grand campaign
# ---------------------------------------------------------------------------------------------

# key, display name, culture, adjective (singular masculine), religion
FACTIONS = [
    ("altgard", "Королевство Альтгард", "north", "Альтгардский", "old_faith"),
    ("brennmark", "Бреннмаркская марка", "west", "Бреннмаркский", "light"),
    ("velmora", "Герцогство Вельмора", "west", "Вельморский", "light"),
    ("isgard", "Исгардское ярлство", "north", "Исгардский", "old_faith"),
    ("ravensk", "Равенское княжество", "north", "Равенский", "light"),
    ("osterholm", "Остерхольмский орден", "west", "Остерхольмский", "light"),
    ("sulen", "Суленский каганат", "steppe", "Суленский", "sky"),
    ("tarvish", "Тарвишская орда", "steppe", "Тарвишский", "sky"),
    ("karsk", "Карская твердыня", "mountain", "Карский", "ancestors"),
    ("zaberg", "Забергский союз", "mountain", "Забергский", "ancestors"),
    ("lismar", "Лисмарская республика", "coast", "Лисмарский", "light"),
    ("hessary", "Торговая лига Хессари", "coast", "Хессарийский", "sun"),
    ("gorvel", "Горвельские племена", "forest", "Горвельский", "old_faith"),
    ("kolvar", "Колварское вече", "forest", "Колварский", "old_faith"),
    ("mirgal", "Миргальский эмират", "south", "Миргальский", "sun"),
    ("dravia", "Царство Дравия", "south", "Дравийский", "sun"),
    ("tamaran", "Тамаранская империя", "east", "Тамаранский", "sun"),
    ("kelmir", "Кельмирское ханство", "east", "Кельмирский", "sky"),
]

REBELS = ("rebels", "Мятежники")
ALL_FACTIONS = ("all", "Все государства")

# key, display name, settlement, climate, owner at the start of the grand campaign
REGIONS = [
    ("altgard_vale", "Альтгардская долина", "Альтгард", "cold", "altgard"),
    ("ice_fjords", "Ледяные фьорды", "Скальвик", "cold", "altgard"),
    ("brenn_march", "Бреннская марка", "Бреннбург", "temperate", "brennmark"),
    ("high_moors", "Верхние пустоши", "Моорхольд", "wet", "brennmark"),
    ("velmora_plains", "Вельморские равнины", "Вельмора", "temperate", "velmora"),
    ("vine_hills", "Виноградные холмы", "Вейнхоф", "temperate", "velmora"),
    ("isgard_isle", "Остров Исгард", "Исгард", "cold", "isgard"),
    ("grey_strand", "Серый берег", "Граунес", "cold", "isgard"),
    ("ravensk_land", "Равенская земля", "Равенск", "cold", "ravensk"),
    ("black_woods", "Чёрные боры", "Борок", "wet", "ravensk"),
    ("osterholm_reach", "Остерхольмский предел", "Остерхольм", "temperate", "osterholm"),
    ("salt_coast", "Соляное побережье", "Зальцвик", "wet", "osterholm"),
    ("sulen_steppe", "Суленская степь", "Сулен-Орда", "steppe", "sulen"),
    ("feather_grass", "Ковыльное поле", "Тамгалы", "steppe", "sulen"),
    ("tarvish_pastures", "Тарвишские пастбища", "Тарвиш", "steppe", "tarvish"),
    ("dry_river", "Сухая река", "Кургантау", "dry", "tarvish"),
    ("karsk_heights", "Карские высоты", "Карск", "mountain", "karsk"),
    ("iron_pass", "Железный перевал", "Рудная Щель", "mountain", "karsk"),
    ("zaberg_mines", "Забергские копи", "Заберг", "mountain", "zaberg"),
    ("eagle_crags", "Орлиные скалы", "Орлиный Камень", "mountain", "zaberg"),
    ("lismar_bay", "Лисмарская бухта", "Лисмар", "wet", "lismar"),
    ("amber_shore", "Янтарный берег", "Бернстед", "wet", "lismar"),
    ("hessary_lagoon", "Хессарийская лагуна", "Хессари", "temperate", "hessary"),
    ("coral_isles", "Коралловые острова", "Порто-Кальма", "dry", "hessary"),
    ("gorvel_thicket", "Горвельская чаща", "Горвель", "wet", "gorvel"),
    ("lynx_valley", "Рысья долина", "Рысин", "temperate", "gorvel"),
    ("kolvar_taiga", "Колварская тайга", "Колвар", "cold", "kolvar"),
    ("bear_lakes", "Медвежьи озёра", "Медведец", "cold", "kolvar"),
    ("mirgal_oasis", "Миргальский оазис", "Миргал", "dry", "mirgal"),
    ("red_sands", "Красные пески", "Кизил-Кала", "dry", "mirgal"),
    ("dravia_hills", "Дравийские холмы", "Дравен", "dry", "dravia"),
    ("olive_coast", "Оливковый берег", "Элайон", "temperate", "dravia"),
    ("tamaran_gates", "Тамаранские врата", "Тамаран", "dry", "tamaran"),
    ("jade_valley", "Нефритовая долина", "Юнлин", "temperate", "tamaran"),
    ("kelmir_plateau", "Кельмирское плато", "Кельмир", "steppe", "kelmir"),
    ("horse_springs", "Конские ключи", "Атбулак", "steppe", "kelmir"),
    ("wild_marches", "Дикие марки", "Разбойный стан", "temperate", "rebels"),
    ("misty_fens", "Туманные топи", "Гнилой Брод", "wet", "rebels"),
    ("border_forts", "Пограничные заставы", "Заставы", "mountain", "rebels"),
    ("free_city", "Вольный город", "Вольгард", "temperate", "rebels"),
]

# The second campaign: the northern war, a subset of factions and regions in its own order.
NORTH_FACTIONS = ["isgard", "altgard", "ravensk", "osterholm", "gorvel", "kolvar", "tarvish"]
NORTH_REGIONS = [
    "isgard_isle", "grey_strand", "altgard_vale", "ice_fjords", "ravensk_land", "black_woods",
    "osterholm_reach", "salt_coast", "gorvel_thicket", "lynx_valley", "kolvar_taiga",
    "bear_lakes", "tarvish_pastures", "dry_river", "wild_marches", "misty_fens",
]

# ---------------------------------------------------------------------------------------------
# Buildings: key, type, level names, base cost, requirements of each level (level keys), cultures
# (None = all), periods
# ---------------------------------------------------------------------------------------------

BUILDINGS = [
    ("barracks", "military", ["Казарма", "Большая казарма", "Военный лагерь", "Воинская школа"], 400, [[], ["town_hall2"], ["town_hall3", "smithy"], ["town_hall4"]]),
    ("stables", "military", ["Конюшня", "Большая конюшня", "Конный двор", "Конный завод"], 500, [["farm2"], ["farm3"], ["barracks2"], ["barracks3", "farm4"]]),
    ("range", "military", ["Стрельбище", "Школа лучников", "Школа стрелков"], 350, [[], ["barracks2"], ["barracks3"]]),
    ("smithy", "military", ["Кузница", "Оружейная", "Оружейная мастерская", "Арсенал"], 450, [["mine"], ["mine2"], ["mine2", "market2"], ["mine3"]]),
    ("armourer", "military", ["Бронник", "Мастерская доспехов", "Латная мастерская"], 600, [["smithy2"], ["smithy3"], ["smithy4"]]),
    ("siege_works", "military", ["Осадная мастерская", "Мастерская машин", "Пушечный двор"], 700, [["barracks2"], ["sawmill2"], ["smithy4", "mine3"]]),
    ("walls", "defence", ["Частокол", "Деревянная стена", "Каменная стена", "Крепостная стена", "Цитадель"], 300, [[], ["town_hall2"], ["town_hall3"], ["town_hall4"], ["town_hall4", "tower3"]]),
    ("tower", "defence", ["Сторожевая вышка", "Каменная башня", "Башня с бойницами"], 250, [["walls"], ["walls3"], ["walls4"]]),
    ("port", "naval", ["Пристань", "Порт", "Торговая гавань"], 500, [[], ["market2"], ["market3"]]),
    ("shipyard", "naval", ["Верфь", "Большая верфь", "Королевская верфь", "Адмиралтейство"], 600, [["port"], ["port2", "sawmill"], ["port3"], ["port3", "town_hall4"]]),
    ("guard_house", "military", ["Дом стражи", "Казармы стражи"], 300, [["watchmen"], ["watchmen2"]]),
    ("drill_field", "military", ["Плац"], 250, [["barracks"]]),
    ("fencing_school", "military", ["Фехтовальная школа", "Школа мастеров"], 550, [["barracks2"], ["barracks3", "library"]]),
    ("hunting_lodge", "military", ["Охотничий домик", "Егерская слобода"], 200, [[], ["sawmill"]]),
    ("mercenary_camp", "military", ["Лагерь наёмников"], 400, [["tavern2"]]),
    ("knights_hall", "military", ["Рыцарский зал", "Орденский замок"], 900, [["stables2", "shrine2"], ["stables3", "walls3"]]),
    ("farm", "economy", ["Поля", "Пашня", "Угодья", "Богатые угодья", "Житница"], 300, [[], [], ["road"], ["road2"], ["road2", "warehouse2"]]),
    ("market", "economy", ["Торжок", "Рынок", "Ярмарка", "Торговый дом", "Гильдейская биржа"], 400, [[], ["road"], ["town_hall2"], ["town_hall3", "warehouse2"], ["guild_hall2"]]),
    ("road", "economy", ["Грунтовая дорога", "Мощёная дорога", "Торговый тракт"], 300, [[], ["town_hall2"], ["market3"]]),
    ("mine", "economy", ["Копи", "Рудник", "Глубокий рудник"], 600, [[], ["road"], ["road2", "town_hall3"]]),
    ("sawmill", "economy", ["Лесопилка", "Лесной двор"], 300, [[], ["road"]]),
    ("fishery", "economy", ["Рыбацкая слобода", "Рыбный промысел"], 250, [["port"], ["port2"]]),
    ("tannery", "economy", ["Кожевня"], 200, [["farm2"]]),
    ("brewery", "economy", ["Пивоварня", "Медоварня"], 250, [["farm2"], ["farm3", "market2"]]),
    ("mint", "economy", ["Монетный двор"], 1200, [["market4", "town_hall3"]]),
    ("warehouse", "economy", ["Склад", "Амбары", "Торговые склады"], 300, [[], ["market2"], ["market3"]]),
    ("guild_hall", "economy", ["Гильдия ремесленников", "Гильдейский дом"], 800, [["market3"], ["market4"]]),
    ("caravanserai", "economy", ["Постоялый двор", "Караван-сарай"], 350, [["road"], ["road2", "market2"]]),
    ("town_hall", "government", ["Управа", "Ратуша", "Дворец наместника", "Княжий двор"], 500, [[], [], ["walls2"], ["walls3", "market3"]]),
    ("prison", "government", ["Темница", "Острог"], 250, [["town_hall2"], ["town_hall3"]]),
    ("watchmen", "government", ["Городская стража", "Ночной дозор"], 200, [[], ["town_hall2"]]),
    ("courthouse", "government", ["Суд", "Палата правосудия"], 450, [["town_hall2"], ["town_hall3", "library"]]),
    ("envoy_house", "government", ["Посольский двор"], 600, [["town_hall3"]]),
    ("spy_den", "government", ["Тайный приют", "Дом соглядатаев"], 400, [["tavern"], ["tavern2", "town_hall3"]]),
    ("shrine", "religion", ["Святилище", "Храм", "Большой храм", "Собор"], 350, [[], ["town_hall2"], ["town_hall3"], ["town_hall4"]]),
    ("monastery", "religion", ["Скит", "Монастырь", "Обитель"], 500, [["shrine"], ["shrine2"], ["shrine3", "library2"]]),
    ("sacred_grove", "religion", ["Священная роща", "Капище"], 200, [[], ["shrine"]]),
    ("well", "health", ["Колодец", "Акведук"], 200, [[], ["town_hall3"]]),
    ("bathhouse", "health", ["Баня", "Купальни", "Термы"], 300, [["well"], ["well"], ["well2"]]),
    ("tavern", "health", ["Корчма", "Таверна", "Трактир"], 200, [[], ["road"], ["market2"]]),
    ("library", "health", ["Книжня", "Библиотека", "Училище"], 500, [["shrine"], ["shrine2"], ["shrine3", "town_hall3"]]),
    ("arena", "health", ["Ристалище", "Арена"], 600, [["town_hall2"], ["town_hall3"]]),
    ("hospital", "health", ["Лечебница", "Госпиталь"], 400, [["monastery"], ["monastery2"]]),
    ("sewer", "health", ["Сточные канавы", "Каменные стоки"], 350, [["town_hall2"], ["town_hall3"]]),
    ("stockyard", "economy", ["Скотный двор"], 150, [["farm"]]),
]

# Cultures that cannot raise a building at all (the rest can).
BUILDING_CULTURE_LIMITS = {
    "knights_hall": ["west", "east", "coast", "south"],
    "sacred_grove": ["north", "forest", "steppe"],
    "caravanserai": ["steppe", "south", "east"],
    "hunting_lodge": ["north", "forest", "mountain", "steppe"],
    "mint": ["west", "coast", "south", "east"],
    "arena": ["south", "east", "west"],
}

BUILDING_BONUS = {
    "military": ("order", 0.5), "economy": ("trade", 1.0), "government": ("order", 1.0),
    "religion": ("faith", 1.5), "health": ("health", 1.0), "defence": ("order", 0.5),
    "naval": ("trade", 1.5),
}
