/*
 * Tests the unit editor without the units page around it. TEditor binds the editor to the demo
 * data and to a working row of its own; Show copies a unit into that row and has the controls
 * display it, and StoreControls brings the controls back into the row. Names take another way: the
 * editor reports the changed ones as an edit, which StoreNames applies to the string files. The
 * tests read and type through controls found by their tags or object names, and each one makes a
 * fresh TEditor, so changes do not carry over.
 */
#include "UnitEditFrame.h"

#include "CheckListBox.h"
#include "GridTyping.h"
#include "KVDEdits.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "QtText.h"
#include "TestDialogs.h"
#include "ValueListEditor.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace vorkant;

namespace {

// The table column with the units that retraining offers. Its check list is tagged with the column
// plus one.
enum : int { ColumnRetraining = 43 };

// The demo data set with the unit editor bound to it, showing a unit on request.
struct TEditor {
  tKVDStructureData Data{VORKANT_DATA "/kvdstruc.ini"};
  TUnitEditor Frame;
  // Held by pointer because the row is built from the unit table, which is filled in the
  // constructor's body, after the members exist.
  std::unique_ptr<tKVDTableRow> Working;

  TEditor() {
    // The order matters: the editor is bound to loaded data, the row is made from the loaded
    // table, and the editor gets the row last, before any test shows a unit.
    Data.LoadDirectory(VORKANT_DATA "/demo-game");
    Frame.BindData(Data);
    Working = std::make_unique<tKVDTableRow>(Data.Table(TableUnits));
    Frame.SetRow(*Working);
    Frame.resize(500, 700);
    Frame.show();
    if (!QTest::qWaitForWindowActive(&Frame)) qFatal("the frame's window does not become active");
  }

  int Position(const char* key) const {
    const tKVDTable& units = Data.Table(TableUnits);
    // An unknown key ends the run, so Show can use the result as a row index without checking it.
    for (int i = 0; i < units.RowCount(); ++i)
      if (units.RowName(i) == key) return i;
    qFatal("no unit %s", key);
  }

  void Show(const char* key) {
    // Goes through the text form, so the working row gets all the cells and the table's row stays
    // untouched by later edits. The editor does not follow the row by itself, hence the call that
    // shows it.
    Working->Parse(Data.Table(TableUnits).Row(Position(key)).Format());
    Frame.ShowControls();
  }

  QLineEdit& Edit(const char* name) { return *Frame.findChild<QLineEdit*>(name); }

  template <class T> T& Tagged(int tag) {
    // The type is part of the search: a control of another class with the same tag is passed over.
    for (T* control : Frame.findChildren<T*>())
      if (ControlTag(*control) == tag) return *control;
    qFatal("no control tagged %d", tag);
  }

  std::string String(int file, const std::string& key) {
    return Data.StringFile(file).ValueOf(key);
  }
};

QStringList TabTexts(const QTabWidget& pages) {
  QStringList texts;
  for (int i = 0; i < pages.count(); ++i) texts << pages.tabText(i);
  return texts;
}

} // namespace

class UnitEditFrameTest : public QObject {
  Q_OBJECT

private slots:
  void PagesShowTheirTopicsAndTheColumnsOfTheirSheets() {
    TEditor editor;
    QTabWidget& pages = editor.Frame.Pages();
    QCOMPARE(
        TabTexts(pages),
        (QStringList{"Боевые параметры", "Параметры производства", "Параметры отображения",
                     "Параметры ИИ", "Параметры отдельного боя", "Религиозность и восстания"}));
    // One entry for each outer page, in page order. The third is empty because the display page
    // has no inner tabs.
    const QList<QStringList> nested = {
        {"Основное", "Сила", "Подвижность", "Морально-волевые", "Переобучение", "Корабль"},
        {"Основное", "Сезоны найма", "Государства", "Культуры", "Эпохи", "Способности",
         "Требуемые постройки", "Ресурсы", "Климат найма"},
        {},
        {"Приоритеты ИИ", "Роли ИИ"},
        {"Местность боя", "Режимы боя"},
        {"Стойкость в вере", "Влияние на порядок", "Поведение при восстании"},
    };
    for (int page = 0; page < pages.count(); ++page) {
      // Gives null for a page without inner tabs, which is then compared as an empty list.
      auto* inner = pages.widget(page)->findChild<QTabWidget*>();
      QCOMPARE(inner ? TabTexts(*inner) : QStringList(), nested[page]);
      if (inner) QCOMPARE(inner->tabPosition(), QTabWidget::South);
    }
    // Sorted lists show their items alphabetically, the seasons in list order.
    QCOMPARE(editor.Tagged<CheckListBox>(17).Text(1), "Лето");
    QCOMPARE(editor.Tagged<CheckListBox>(52).Text(0), "Историческое сражение");
  }

  void GroupGridsListTheirRowsInOrder_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("keys");
    // The number is multiplied by ItemCodeBase to give the grid's tag, so 2 finds the strength
    // grid.
    QTest::newRow("main") << 1
                          << QStringList{"Юнит",   "Класс",     "Вес",        "Порядок в списке",
                                         "Статус", "Категория", "Построение", "Начальный опыт"};
    QTest::newRow("strength") << 2
                              << QStringList{"Численность",
                                             "Здоровье",
                                             "Бой",
                                             "Натиск",
                                             "Защита",
                                             "Броня",
                                             "Ряды поддержки",
                                             "Бронебойность",
                                             "Щит",
                                             "Прочность щита",
                                             "Защита щитом",
                                             "Атака против конницы",
                                             "Защита от конницы",
                                             "Метательное оружие",
                                             "Боезапас"};
    QTest::newRow("mobility") << 3
                              << QStringList{"Скорость шагом", "Скорость рысью", "Скорость бегом",
                                             "Манёвренность",  "Разгон",         "Дальность марша",
                                             "Запас сил"};
    QTest::newRow("morale") << 4
                            << QStringList{"Дисциплина", "Мораль", "Бонус боевого духа",
                                           "Утомляемость", "Нрав"};
    QTest::newRow("production") << 5
                                << QStringList{"Стоимость найма", "Содержание", "Время найма",
                                               "Способ набора", "Множитель цены для ИИ"};
    QTest::newRow("display") << 6
                             << QStringList{
                                    "Скелет",         "Масштаб модели",         "Ширина строя",
                                    "Глубина строя",  "Интервал между бойцами", "Номер знамени",
                                    "Номер раскраски"};
  }

  void GroupGridsListTheirRowsInOrder() {
    QFETCH(int, group);
    QFETCH(QStringList, keys);
    TEditor editor;
    // The grids can be read while they hold no unit: the rows and their captions are there before
    // Show is called.
    ValueListEditor& grid = editor.Tagged<ValueListEditor>(group * ItemCodeBase);
    QStringList shown;
    for (int row = 0; row < grid.rowCount(); ++row) shown << grid.Key(row);
    QCOMPARE(shown, keys);
  }

  void OnlyTheValidatedGridsRefuseATypedValue_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // The grids of groups 1 to 5 reject the text while it is typed. The display grid and the two
    // tagged by column take it, and the error comes when the controls are stored.
    QTest::newRow("main") << 1 * ItemCodeBase << "Начальный опыт"
                          << "abc" << true;
    QTest::newRow("strength") << 2 * ItemCodeBase << "Бой"
                              << "abc" << true;
    QTest::newRow("mobility") << 3 * ItemCodeBase << "Разгон"
                              << "abc" << true;
    QTest::newRow("morale") << 4 * ItemCodeBase << "Мораль"
                            << "abc" << true;
    // Here the text begins as a valid number, so a check that stopped at the first wrong character
    // and kept 1.5 would not pass.
    QTest::newRow("production") << 5 * ItemCodeBase << "Множитель цены для ИИ"
                                << "1.5x" << true;
    QTest::newRow("display") << 6 * ItemCodeBase << "Ширина строя"
                             << "abc" << false;
    QTest::newRow("display list") << 6 * ItemCodeBase << "Скелет"
                                  << "Никто" << false;
    QTest::newRow("AI priorities") << 15 << "Нападение"
                                   << "abc" << false;
    // An empty text counts as a wrong value as well: the grid lets it through and storing throws.
    QTest::newRow("rebellion") << 46 << "Дезертирство"
                               << "" << false;
  }

  void OnlyTheValidatedGridsRefuseATypedValue() {
    QFETCH(int, tag);
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    TTestDialogs dialogs;
    TEditor editor;
    editor.Show("north_militia");
    ValueListEditor& grid = editor.Tagged<ValueListEditor>(tag);
    grid.window()->activateWindow();
    EnterValue(grid, RowOfKey(grid, caption), typed);
    // A refusal shows exactly one message. With none shown the bad text is still in the grid,
    // which is what the store below needs in order to throw.
    QCOMPARE(dialogs.Messages.size(), refused ? 1 : 0);
    // What no grid checked is refused when stored.
    if (!refused) QVERIFY_THROWS_EXCEPTION(std::exception, editor.Frame.StoreControls());
  }

  void RetrainingOffersTroopsOnly() {
    TEditor editor;
    // The items cover part of the units, so an item's place in this list is not the unit's index
    // in the table.
    CheckListBox& list = editor.Tagged<CheckListBox>(ColumnRetraining + 1);
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i) texts << list.Text(i);
    // Every troop (100 infantry, 42 cavalry, 10 artillery), whatever its place in the table.
    QCOMPARE(texts.size(), 152);
    // An item is captioned with the plural name and the key in parentheses, so the absence of
    // other units can be checked by key alone.
    QVERIFY(texts.contains("Северные ополченцы (north_militia)"));
    QVERIFY(texts.contains("Баллисты (ballista)"));
    for (const char* other : {"river_boat", "townsfolk", "spy", "general"})
      QVERIFY2(!texts.join('|').contains(QString("(%1)").arg(other)), other);

    // A member that is no troop has no item: storing the list drops it.
    editor.Show("north_militia");
    // Members of the set are indexes into the list of all unit names, and so a ship can be put
    // into the set although the check list has no item for it.
    const tStringList& names = editor.Data.List(ListUnitNames);
    auto& set = dynamic_cast<tKVDEnumSet&>(editor.Working->Field(ColumnRetraining));
    tKVDEnumItems members = set.Members();
    members.set(names.IndexOfName("river_boat"));
    set.SetMembers(members);
    // The ship is added to the row directly and has to be shown before storing, so that the store
    // rebuilds the set from the items. The spearmen, which have an item, remain.
    editor.Frame.ShowControls();
    editor.Frame.StoreControls();
    QVERIFY(!set.HasMember(names.IndexOfName("river_boat")));
    QVERIFY(set.HasMember(names.IndexOfName("north_spearmen")));
  }

  // What accepting the unit does with its names: the changes the editor reports, made.
  static void StoreNames(TEditor& editor) {
    // The changes are first collected and then applied in one step. If collecting throws, Redo is
    // not reached and the string files stay as they were.
    tKVDEdit edit;
    editor.Frame.AddNameChanges(edit);
    edit.Redo(editor.Data);
  }

  void NamesAreShownAndOnlyChangedOnesStoredUnderTheUnitKey() {
    TEditor editor;
    editor.Show("north_militia");
    QCOMPARE(editor.Edit("edSingular").text(), "Северный ополченец");
    QCOMPARE(editor.Edit("edPlural").text(), "Северные ополченцы");
    QVERIFY(editor.Edit("edDesc").text().startsWith("Северные ополченцы. Наспех"));

    // A name changed elsewhere since it was shown is not put back by the editor.
    editor.Data.StringFile(LocUnitNames).SetValue("north_militia_Singular", "Changed elsewhere");
    // Just the plural is typed over. The singular field still shows the old text, which must not
    // count as a change against the newer value in the file.
    editor.Edit("edPlural").setText("Ополчение севера");
    StoreNames(editor);
    QCOMPARE(ToQt(editor.String(LocUnitNames, "north_militia_Plural")), "Ополчение севера");
    QCOMPARE(editor.String(LocUnitNames, "north_militia_Singular"), "Changed elsewhere");
    // Reads the names again without going through the row, so the field catches up with the file.
    editor.Frame.RefreshNames();
    QCOMPARE(editor.Edit("edSingular").text(), "Changed elsewhere");

    // A unit without strings shows empty texts; only the text typed gets a key.
    editor.Working->Field(0).SetText("north_berserkers");
    editor.Frame.ShowControls();
    QCOMPARE(editor.Edit("edDesc").text(), "");
    StoreNames(editor);
    // An untouched empty field must not leave an entry with an empty text behind, so the key is
    // looked for and not the value.
    QCOMPARE(
        editor.Data.StringFile(LocUnitDescriptions).Entries().IndexOfName("north_berserkers_desc"),
        -1);
    editor.Edit("edSingular").setText("Берсерк");
    StoreNames(editor);
    QCOMPARE(ToQt(editor.String(LocUnitNames, "north_berserkers_Singular")), "Берсерк");
    QCOMPARE(editor.Data.StringFile(LocUnitNames).Entries().IndexOfName("north_berserkers_Plural"),
             -1);
  }

  void NameAStringFileCannotHoldStoresNone_data() {
    QTest::addColumn<QString>("description");
    // The two texts fail for different reasons: a quote inside the text, and a character that the
    // file's code page does not have.
    QTest::newRow("double quote") << "Северные \"ополченцы\"";
    QTest::newRow("outside Windows-1251") << "Ополченцы ☃";
  }

  void NameAStringFileCannotHoldStoresNone() {
    QFETCH(QString, description);
    TEditor editor;
    editor.Show("north_militia");
    // A valid change is made beside the bad one. The last check shows that it was not stored
    // either: the names are written together or not at all.
    editor.Edit("edSingular").setText("Ополченец");
    editor.Edit("edDesc").setText(description);
    QVERIFY_THROWS_EXCEPTION(EConvertError, StoreNames(editor));
    QCOMPARE(ToQt(editor.String(LocUnitNames, "north_militia_Singular")), "Северный ополченец");
  }
};

QTEST_MAIN(UnitEditFrameTest)
#include "UnitEditFrameTest.moc"
