/*
 * Drives a table row editor over the units of the demo data set and checks the path of a value in
 * both directions: from a row's cells into tabs, check lists and grids, and from those controls
 * back into the cells. TUnits ties the parts together by loading the data, binding the frame to it
 * and giving the frame a working row, which Show fills with a copy of one unit. Tests then type
 * into grids or set checks, call StoreControls, and read the result from the working row or from
 * the controls after another ShowControls. Binding has to come before showing, and showing before
 * storing. Since the table's own rows are not the ones edited, they serve as the reference for
 * what has changed.
 */
#include "TREFrame.h"

#include "CheckListBox.h"
#include "GridTyping.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "QtText.h"
#include "TestDialogs.h"
#include "TextHelpers.h"
#include "ValueListEditor.h"

#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace vorkant;

namespace {

// A row editor of the unit table laid out like the unit editor's pages: the faction set on a
// sheet of its own, a sheet and list for a column the table lacks, two list grids and one
// validated grid of every other column followed by the unit parameters.
class TUnitRowFrame : public TTableRowEditor {
public:
  QTabWidget* Tabs = new QTabWidget(this);
  // Created without a parent; addTab in the constructor hands the sheet to the tab widget, which
  // then owns it together with the list inside it.
  QWidget* FactionsSheet = new QWidget;
  CheckListBox* Factions = new CheckListBox(FactionsSheet);
  QWidget* MissingSheet = new QWidget;
  CheckListBox* Missing = new CheckListBox(MissingSheet);
  ValueListEditor* Religion = new ValueListEditor(this);
  ValueListEditor* Priorities = new ValueListEditor(this);
  ValueListEditor* Main = new ValueListEditor(this);

  // The tab texts are placeholders: binding replaces the text of a tab whose column exists with
  // that column's caption. The controls already exist when this body runs, as their member
  // initializers come first.
  TUnitRowFrame() {
    Tabs->addTab(FactionsSheet, "1");
    Tabs->addTab(MissingSheet, "2");
    auto* layout = new QVBoxLayout(this);
    // The casts give the braced list a single element type; without them its type could not be
    // deduced from mixed pointers.
    for (QWidget* w : {static_cast<QWidget*>(Tabs), static_cast<QWidget*>(Religion),
                       static_cast<QWidget*>(Priorities), static_cast<QWidget*>(Main)})
      layout->addWidget(w);
    // A positive tag is the column's index plus one, so 29 stands for column 28. The sheet and the
    // list in it carry the same tag, so both the tab and its content follow the column.
    AddTaggedControl(*FactionsSheet, 29);
    AddTaggedControl(*Factions, 29);
    // Tag 60 would be column 59, past the end of a table of 53 columns.
    AddTaggedControl(*MissingSheet, 60);
    AddTaggedControl(*Missing, 60);
    AddTaggedControl(*Religion, 11);
    AddTaggedControl(*Priorities, 15);
    // The minus makes this the grid of the columns without controls of their own; 22 is again
    // index plus one, so the parameters of column 21 follow those columns.
    AddTaggedControl(*Main, -22);
    // Only this grid checks values as they are typed. ValidateValue refuses by throwing
    // EConvertError, and the grid turns that into a message and keeps the cell's old value.
    Main->SetValidateHandler(
        [this](ValueListEditor& grid, int row, const QString& key, const QString& value) {
          ValidateValue(grid, row, key, value);
        });
  }

  // The table and the field list are set before the base class binds, so that binding finds both
  // in place.
  void BindData(tKVDStructureData& dataSet) override {
    SetTable(dataSet.Table(TableUnits));
    SetFieldList(dataSet.List(ListUnitFields));
    TTableRowEditor::BindData(dataSet);
  }

  // Any name other than the two tested gives the main grid, so a misspelt name in a data row does
  // not fail here but looks for its caption in the wrong grid.
  ValueListEditor& Grid(const QString& name) {
    return name == "religion" ? *Religion : name == "priorities" ? *Priorities : *Main;
  }
};

// These are indexes from zero as Field takes them, each one less than the number used in the
// control's tag: ColumnFactions is 28 where the tag is 29.
enum : int { ColumnDiscipline = 5, ColumnPriorities = 14, ColumnParams = 21, ColumnFactions = 28 };

// The demo data set with the frame bound to it, its working row showing a unit on request.
struct TUnits {
  // Declared first and so destroyed last, after the frame bound to it and the working row built on
  // its table.
  tKVDStructureData Data{VORKANT_DATA "/kvdstruc.ini"};
  TUnitRowFrame Frame;
  std::unique_ptr<tKVDTableRow> Working;

  TUnits() {
    Data.LoadDirectory(VORKANT_DATA "/demo-game");
    Bind();
    Frame.resize(500, 700);
    Frame.show();
    // Cell editors need keyboard focus, which requires an active window. qFatal ends the run,
    // whereas QVERIFY would merely return from this constructor and let the test go on.
    if (!QTest::qWaitForWindowActive(&Frame)) qFatal("the frame's window does not become active");
  }

  // May be called again after a list has been changed. Assigning the new row destroys the old one,
  // so SetRow has to follow before the frame uses its row again. The unit shown earlier is not
  // carried over; call Show afterwards.
  void Bind() {
    Frame.BindData(Data);
    Working = std::make_unique<tKVDTableRow>(Data.Table(TableUnits));
    Frame.SetRow(*Working);
  }

  // Copies the unit through its text form, so storing changes the copy and leaves the table's row
  // as it was.
  void Show(int unit) {
    Working->Parse(Data.Table(TableUnits).Row(unit).Format());
    Frame.ShowControls();
  }

  tKVDField& Field(int column) { return Working->Field(column); }

  int FactionOrdinal(const char* name) { return Data.List(ListFactions).IndexOfName(name); }
};

// Runs the action and gives the text of the EConvertError it throws, or a null string if it throws
// nothing. A null string compares equal to an empty one, so an empty expected text means the value
// is accepted. Other exceptions pass through and fail the test.
QString Refusal(const std::function<void()>& action) {
  try {
    action();
  } catch (const EConvertError& e) {
    return ToQt(e.what());
  }
  return QString();
}

} // namespace

// Each private slot is run as a test of its own, with the slot of the same name ending in _data
// supplying its rows. Every test builds a fresh TUnits, so lists and rows may be altered freely
// without affecting the next test.
class TREFrameTest : public QObject {
  Q_OBJECT

private slots:
  void ControlsOfColumnsTheTableLacksAreHiddenForGood() {
    TUnits units;
    // The placeholder "1" has given way to the caption of column 28.
    QCOMPARE(units.Frame.Tabs->tabText(0), "Государства");
    QVERIFY(!units.Frame.Tabs->isTabVisible(1));
    QVERIFY(!units.Frame.MissingSheet->isEnabled());
    QVERIFY(units.Frame.Missing->isHidden());
    QVERIFY(!units.Frame.Missing->isEnabled());
    QCOMPARE(units.Frame.Missing->Count(), 0);

    // Showing and storing pass it over.
    units.Frame.Missing->SetItems({{"x", 0}});
    units.Frame.Missing->SetChecked(0, true);
    units.Show(0);
    units.Frame.StoreControls();
    QVERIFY(units.Frame.Missing->IsChecked(0));

    // A second binding must not bring the hidden controls back.
    units.Bind();
    QVERIFY(!units.Frame.Tabs->isTabVisible(1));
    QVERIFY(units.Frame.Missing->isHidden());
  }

  // Rows 0 to 49 are columns and row 50 is the first unit parameter. The parameters column itself
  // is among the 50, since its tag on this grid is negative and gives it no control of its own.
  void NegativeTagListsColumnsWithoutControlsThenParameters() {
    TUnits units;
    const ValueListEditor& grid = *units.Frame.Main;
    // 53 columns less the three with controls of their own, then 24 unit parameters.
    QCOMPARE(grid.rowCount(), 50 + 24);
    QCOMPARE(grid.Key(0), "Юнит");
    QCOMPARE(grid.Code(0), 0);
    for (const char* own : {"Стойкость в вере", "Приоритеты ИИ", "Государства"})
      for (int row = 0; row < grid.rowCount(); ++row) QVERIFY(grid.Key(row) != own);
    QCOMPARE(grid.Key(50), "Ширина строя");
    // A column's row has the column index as its code, while a parameter's code combines the
    // column number and the item number, both counted from one: item 0 of column 21 gives 22 *
    // ItemCodeBase + 1.
    QCOMPARE(grid.Code(50), (ColumnParams + 1) * ItemCodeBase + 1);
    QCOMPARE(units.Frame.Religion->Key(1), "Церковь Света");
  }

  void RowsAreEditedAsTheirColumnTypeSays_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("editing");
    QTest::addColumn<QString>("firstPick");
    QTest::newRow("integer") << "main"
                             << "Класс"
                             << "mask"
                             << "";
    QTest::newRow("real") << "main"
                          << "Утомляемость"
                          << "free"
                          << "";
    QTest::newRow("enumeration") << "main"
                                 << "Дисциплина"
                                 << "pick"
                                 << "Обычные";
    QTest::newRow("text") << "main"
                          << "Модель"
                          << "read-only"
                          << "";
    QTest::newRow("set") << "main"
                         << "Эпохи"
                         << "read-only"
                         << "";
    QTest::newRow("parameters column") << "main"
                                       << "Параметры"
                                       << "read-only"
                                       << "";
    QTest::newRow("parameter with names") << "main"
                                          << "Метательное оружие"
                                          << "pick"
                                          << "Нет метательного оружия";
    QTest::newRow("another with names") << "main"
                                        << "Нрав"
                                        << "pick"
                                        << "Спокойный";
    // An integer parameter in this grid has no mask, unlike an integer column, so letters can be
    // typed and it is validation that refuses them.
    QTest::newRow("unit parameter") << "main"
                                    << "Ширина строя"
                                    << "free"
                                    << "";
    QTest::newRow("integer parameter") << "religion"
                                       << "Старая вера"
                                       << "mask"
                                       << "";
    QTest::newRow("real parameter") << "priorities"
                                    << "Нападение"
                                    << "free"
                                    << "";
  }

  void RowsAreEditedAsTheirColumnTypeSays() {
    QFETCH(QString, grid);
    QFETCH(QString, caption);
    QFETCH(QString, editing);
    QFETCH(QString, firstPick);
    TUnits units;
    ValueListEditor& rows = units.Frame.Grid(grid);
    const int row = RowOfKey(rows, caption);
    // The order of the tests matters: a read-only row without a mask would count as "free" if the
    // mask were looked at first. A mask that is none of the expected ones is returned as it is, so
    // a failure shows it.
    const QString actual = rows.HasPickList(row)               ? "pick"
                           : rows.EditMask(row) == IntegerMask ? "mask"
                           : rows.IsReadOnly(row)              ? "read-only"
                           : rows.EditMask(row).isEmpty()      ? "free"
                                                               : rows.EditMask(row);
    QCOMPARE(actual, editing);
    // An empty firstPick means that the row has no pick list to look at.
    if (!firstPick.isEmpty()) QCOMPARE(rows.PickList(row).first().Text, firstPick);
  }

  void IntegerMaskAdmitsASignOrDigitThenFiveDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("six digits") << "1234567"
                                << "123456";
    // The sign takes the first of the six places, which leaves room for five digits, and the final
    // 6 is dropped.
    QTest::newRow("minus and five digits") << "-123456"
                                           << "-12345";
    QTest::newRow("plus") << "+42"
                          << "+42";
    // The minus is refused in the second place and typing goes on there, so the 2 lands right
    // after the 1.
    QTest::newRow("no sign after the first place") << "1-2"
                                                   << "12";
    QTest::newRow("no letter") << "7a"
                               << "7";
  }

  void IntegerMaskAdmitsASignOrDigitThenFiveDigits() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TTestDialogs dialogs;
    TUnits units;
    units.Show(0);
    ValueListEditor& grid = *units.Frame.Main;
    const int row = RowOfKey(grid, "Класс");
    EnterValue(grid, row, typed);
    QCOMPARE(grid.Value(row), kept);
    // What the mask lets through is a valid integer in each of these cases, so validation has
    // nothing to report.
    QVERIFY(dialogs.Messages.isEmpty());
  }

  void ValidationRefusesWithTheExactText_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");
    // The two-argument form of arg fills in caption and value in one pass, so neither text is
    // searched for further place markers.
    const QString integer = "Поле «%1»: «%2» — не целое число";
    const QString real = "Поле «%1»: «%2» — не число";
    const QString unlisted = "Здесь должна быть строка из списка";
    QTest::newRow("integer letters") << "main"
                                     << "Класс"
                                     << "abc" << integer.arg("Класс", "abc");
    // An integer column has to hold a number, whereas an integer unit parameter may be left empty,
    // as a later row shows.
    QTest::newRow("integer empty") << "main"
                                   << "Класс"
                                   << "" << integer.arg("Класс", "");
    // A dollar sign marks a hexadecimal number, so $1F is read as 31 and accepted.
    QTest::newRow("integer hexadecimal") << "main"
                                         << "Класс"
                                         << "$1F"
                                         << "";
    QTest::newRow("real comma") << "main"
                                << "Утомляемость"
                                << "1,5" << real.arg("Утомляемость", "1,5");
    QTest::newRow("enumeration unlisted") << "main"
                                          << "Дисциплина"
                                          << "Смелые" << unlisted;
    QTest::newRow("enumeration any case") << "main"
                                          << "Дисциплина"
                                          << "ГОРЯЧИЕ"
                                          << "";
    // Empty text is accepted although it is not in the list; storing it clears the field.
    QTest::newRow("enumeration empty") << "main"
                                       << "Дисциплина"
                                       << ""
                                       << "";
    QTest::newRow("named parameter unlisted") << "main"
                                              << "Метательное оружие"
                                              << "Праща" << unlisted;
    QTest::newRow("named parameter empty") << "main"
                                           << "Метательное оружие"
                                           << ""
                                           << "";
    QTest::newRow("unit parameter letters") << "main"
                                            << "Ширина строя"
                                            << "abc" << integer.arg("Ширина строя", "abc");
    QTest::newRow("unit parameter empty") << "main"
                                          << "Ширина строя"
                                          << ""
                                          << "";
    // The marker is refused even in a text column, where the next row shows that ordinary text
    // passes unchecked.
    QTest::newRow("unchanged marker alone") << "main"
                                            << "Модель"
                                            << "№"
                                            << "Поле «Модель»: «№» отдельно — знак «без "
                                               "изменений» в патчах, патч не сможет передать "
                                               "такое значение";
    QTest::newRow("text unchecked") << "main"
                                    << "Модель"
                                    << "что угодно"
                                    << "";
    QTest::newRow("integer parameter") << "religion"
                                       << "Старая вера"
                                       << "x" << integer.arg("Старая вера", "x");
    QTest::newRow("real parameter empty") << "priorities"
                                          << "Нападение"
                                          << "" << real.arg("Нападение", "");
  }

  void ValidationRefusesWithTheExactText() {
    QFETCH(QString, grid);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    TUnits units;
    ValueListEditor& rows = units.Frame.Grid(grid);
    const int row = RowOfKey(rows, caption);
    // ValidateValue is called directly, without an editor, so the mask cannot filter out values
    // such as "abc" first. This also reaches the two grids that have no validate handler.
    QCOMPARE(Refusal([&] { units.Frame.ValidateValue(rows, row, caption, value); }), refusal);
  }

  void ValueTypedIntoAValidatedGridIsRefusedWhereItIsTyped() {
    TTestDialogs dialogs;
    TUnits units;
    units.Show(0);
    const std::string classBefore = units.Field(1).GetText();
    ValueListEditor& grid = *units.Frame.Main;
    // This value is accepted and stays in the grid, not yet stored, while the next one is refused.
    EnterValue(grid, RowOfKey(grid, "Класс"), "2");
    const int width = RowOfKey(grid, "Ширина строя");
    EnterValue(grid, width, "abc");
    QCOMPARE(dialogs.Messages, QStringList{"Поле «Ширина строя»: «abc» — не целое число"});
    QCOMPARE(grid.Value(width), "15");
    // Polled rather than checked once, because the return to the refused cell and its reopened
    // editor may need the event loop to run.
    QTRY_COMPARE(grid.currentRow(), width);
    QTRY_VERIFY(grid.indexWidget(grid.model()->index(width, 1)));

    // While the refused text waits in its editor, nothing is stored; once it is given up, the
    // cell's own value is.
    QVERIFY_THROWS_EXCEPTION(EConvertError, units.Frame.StoreControls());
    // The grid already holds 2 for this column, which comes before the parameters. A store that
    // wrote fields one by one before finding the refused text would have changed it.
    QCOMPARE(units.Field(1).GetText(), classBefore);
    // Escape drops "abc" and leaves the cell at 15, so the next store succeeds and writes both the
    // 2 and the 15.
    QTest::keyClick(grid.indexWidget(grid.model()->index(width, 1)), Qt::Key_Escape);
    units.Frame.StoreControls();
    QCOMPARE(units.Field(1).GetText(), "2");
    QCOMPARE(dynamic_cast<tKVDIntList&>(units.Field(ColumnParams)).GetItem(0), 15);
  }

  void ShowingPutsEachFieldInItsForm() {
    TUnits units;
    units.Show(0); // north_militia
    TUnitRowFrame& frame = units.Frame;
    auto shown = [](ValueListEditor& grid, const QString& caption) {
      return grid.Value(RowOfKey(grid, caption));
    };
    // An integer column keeps its plus sign, as the cell's own text is shown.
    QCOMPARE(shown(*frame.Main, "Численность"), "+60");
    QCOMPARE(shown(*frame.Main, "Дисциплина"), "Нестойкие");
    QCOMPARE(shown(*frame.Main, "Метательное оружие"), "Нет метательного оружия");
    QCOMPARE(shown(*frame.Main, "Ширина строя"), "15");
    QCOMPARE(shown(*frame.Religion, "Культ Неба"), "-1");
    QCOMPARE(shown(*frame.Religion, "Церковь Света"), "0");
    QCOMPARE(shown(*frame.Priorities, "Нападение"), "0.4");

    QList<int> checked;
    for (int i = 0; i < frame.Factions->Count(); ++i)
      if (frame.Factions->IsChecked(i)) checked << frame.Factions->Ordinal(i);
    // The list's items need not stand in the order of their ordinals, so the collected ordinals
    // are sorted before they are compared.
    std::sort(checked.begin(), checked.end());
    QCOMPARE(checked,
             (QList<int>{units.FactionOrdinal("rebels"), units.FactionOrdinal("altgard"),
                         units.FactionOrdinal("isgard"), units.FactionOrdinal("ravensk")}));

    // A real item shows every digit its value needs.
    dynamic_cast<tKVDFloatList&>(units.Field(ColumnPriorities)).SetRealItem(0, 0.1234567891);
    frame.ShowControls();
    QCOMPARE(shown(*frame.Priorities, "Нападение"), "0.1234567891");
  }

  void RealParameterIsShownAsItsCellWritesIt() {
    TUnits units;
    units.Show(0);
    auto& priorities = dynamic_cast<tKVDFloatList&>(units.Field(ColumnPriorities));
    priorities.SetRealItem(0, 5e-5);
    units.Frame.ShowControls();
    // Real parameters write short exponents; a real list would write 5E-005.
    QCOMPARE(units.Frame.Priorities->Value(RowOfKey(*units.Frame.Priorities, "Нападение")), "5E-5");
    // The cell writes its items as name and value in brackets, and the short exponent has to
    // appear there just as in the grid.
    QVERIFY(priorities.GetText().starts_with("\"attack(5E-5), "));
  }

  // One frame goes through all units in turn, so anything left in a control from the previous unit
  // would also show up as a difference.
  void UntouchedControlsLeaveEveryUnitAsItWas() {
    TUnits units;
    const tKVDTable& table = units.Data.Table(TableUnits);
    for (int unit = 0; unit < table.RowCount(); ++unit) {
      units.Show(unit);
      units.Frame.StoreControls();
      // Byte for byte: not even a cell's spelling may change.
      QVERIFY2(units.Working->Format() == table.Row(unit).Format(), table.RowName(unit).c_str());
    }
  }

  void StoredValuesAreTheTypedOnes_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Case is ignored when the typed text is looked up, and showing the field again brings back
    // the list's own spelling.
    QTest::newRow("enumeration by its text") << "main"
                                             << "Дисциплина"
                                             << "горячие"
                                             << "Горячие";
    QTest::newRow("named parameter") << "main"
                                     << "Метательное оружие"
                                     << "дротик"
                                     << "Дротик";
    // The parameter is stored as a number, so the plus sign is lost, unlike in a column such as
    // the one shown as "+60".
    QTest::newRow("unit parameter") << "main"
                                    << "Ширина строя"
                                    << "+7"
                                    << "7";
    QTest::newRow("integer parameter") << "religion"
                                       << "Старая вера"
                                       << "-5"
                                       << "-5";
    QTest::newRow("real parameter") << "priorities"
                                    << "Оборона"
                                    << "0.25"
                                    << "0.25";
    // The text passes through a name=value form, in which the second equals sign ends the value:
    // "10=5" keeps just the 10.
    QTest::newRow("value ends at a further =") << "priorities"
                                               << "Оборона"
                                               << "10=5"
                                               << "10";
  }

  void StoredValuesAreTheTypedOnes() {
    QFETCH(QString, grid);
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TTestDialogs dialogs;
    TUnits units;
    units.Show(0);
    ValueListEditor& rows = units.Frame.Grid(grid);
    const int row = RowOfKey(rows, caption);
    EnterValue(rows, row, typed);
    units.Frame.StoreControls();
    // Shows the working row itself again. Show(0) would first overwrite it with the table's row
    // and lose what has just been stored.
    units.Frame.ShowControls();
    QCOMPARE(rows.Value(row), shown);
    QVERIFY(dialogs.Messages.isEmpty());
  }

  // Unit 0 starts with entry 1, so zero is a real change. Zero is also the number of the first
  // entry; the empty text is what tells a cleared field from that one.
  void ClearedEnumerationIsZeroWithAnEmptyText() {
    TUnits units;
    units.Show(0);
    EnterValue(*units.Frame.Main, RowOfKey(*units.Frame.Main, "Дисциплина"), "");
    units.Frame.StoreControls();
    QCOMPARE(units.Field(ColumnDiscipline).IntValue(), 0);
    QCOMPARE(units.Field(ColumnDiscipline).GetText(), "");
  }

  void SameTextTwiceInAPickListStoresTheFirst() {
    TUnits units;
    // The master list holds the names of the lists, and the position of a name there is the number
    // by which List finds that list.
    tStringList& disciplines =
        units.Data.List(units.Data.List(ListMaster).IndexOfName("Disciplines"));
    disciplines.SetItem(3, FromQt("impetuous=Нестойкие")); // the text of entry 1
    // Bound again so that the pick list takes in the changed text.
    units.Bind();
    units.Show(2); // north_axemen: impetuous
    ValueListEditor& grid = *units.Frame.Main;
    const int row = RowOfKey(grid, "Дисциплина");
    QCOMPARE(grid.Value(row), "Нестойкие");
    // Lower case makes the typed text differ from what the cell already shows. Entries 1 and 3
    // both match it, and the field goes from 3 to 1.
    EnterValue(grid, row, "нестойкие");
    units.Frame.StoreControls();
    QCOMPARE(units.Field(ColumnDiscipline).IntValue(), 1);
  }

  // Storing rebuilds the set from the checks instead of merging them into the old members. Of unit
  // 0's factions, altgard stays because its item is still checked, isgard drops out because its
  // item is gone, and velmora is added.
  void CheckListStoresExactlyItsCheckedItems() {
    TUnits units;
    units.Show(0);
    CheckListBox& list = *units.Frame.Factions;
    // Turns an ordinal into the item's position in the list, or -1 if no item has it; the two may
    // differ.
    auto indexOf = [&](int ordinal) {
      for (int i = 0; i < list.Count(); ++i)
        if (list.Ordinal(i) == ordinal) return i;
      return -1;
    };
    list.SetChecked(indexOf(units.FactionOrdinal("velmora")), true);
    list.RemoveItem(indexOf(units.FactionOrdinal("isgard"))); // a member without an item
    units.Frame.StoreControls();
    const auto& set = dynamic_cast<const tKVDEnumSet&>(units.Field(ColumnFactions));
    QVERIFY(set.HasMember(units.FactionOrdinal("velmora")));
    QVERIFY(!set.HasMember(units.FactionOrdinal("isgard")));
    QVERIFY(set.HasMember(units.FactionOrdinal("altgard")));
  }

  // Set members go up to 255. An ordinal cut down to a byte would turn 300 into 44 and touch
  // another faction, which the final comparison with the table's row would reveal.
  void OrdinalsAbove255AreNeitherShownNorStored() {
    TUnits units;
    tStringList& factions = units.Data.List(ListFactions);
    // Stops at 301 entries, so the last one has ordinal 300. The added entries differ in name but
    // share one text.
    while (factions.Count() <= 300)
      factions.Add("f" + std::to_string(factions.Count()) + "=" + FromQt("Страна"));
    units.Bind();
    units.Show(0);
    CheckListBox& list = *units.Frame.Factions;
    // Entries beyond the set's range still get items; only their checks have no effect.
    QCOMPARE(list.Count(), factions.Count());
    int beyond = -1;
    for (int i = 0; i < list.Count(); ++i)
      if (list.Ordinal(i) == 300) beyond = i;
    QVERIFY(!list.IsChecked(beyond));
    // The check is lost in the round trip: storing skips it, and showing clears it again.
    list.SetChecked(beyond, true);
    units.Frame.StoreControls();
    units.Frame.ShowControls();
    QVERIFY(!list.IsChecked(beyond));
    // Difference gives the marker alone when two rows are equal, so the store has changed no other
    // cell either.
    QCOMPARE(units.Working->Difference(units.Data.Table(TableUnits).Row(0)),
             std::string(UnchangedMarker));
  }
};

// Supplies main with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TREFrameTest)
#include "TREFrameTest.moc"
