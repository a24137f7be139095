/*
 * Exercises CheckListBox through its public calls and through real key presses. Items carry
 * ordinals that stay with them while their positions change by sorting or removal, and most tests
 * check that the two are not mixed up. SetChecked and IsChecked take positions, whereas
 * SetCheckedOrdinals and CheckedOrdinals take ordinals. Items may also come from a source
 * function, whose calls are counted to show when it is asked.
 */
#include "CheckListBox.h"

#include <QSignalSpy>
#include <QTest>

using namespace vorkant;

namespace {

// Each ordinal equals the position given here, so only a sorted list or a removal tells them
// apart: sorted, "East" stands at position 0 with ordinal 4.
const TOrdinalItems Cultures = {
    {"Северная", 0}, {"west", 1}, {"степная", 2}, {"Горская", 3}, {"East", 4}};

QStringList Texts(const CheckListBox& list) {
  QStringList texts;
  for (int i = 0; i < list.Count(); ++i) texts << list.Text(i);
  return texts;
}

QList<int> Ordinals(const CheckListBox& list) {
  QList<int> ordinals;
  for (int i = 0; i < list.Count(); ++i) ordinals << list.Ordinal(i);
  return ordinals;
}

} // namespace

class CheckListBoxTest : public QObject {
  Q_OBJECT

private slots:
  void ItemsKeepTheirOrdinalsInEitherOrder() {
    CheckListBox list;
    list.SetItems(Cultures);
    QCOMPARE(Texts(list), (QStringList{"Северная", "west", "степная", "Горская", "East"}));
    QCOMPARE(Ordinals(list), (QList<int>{0, 1, 2, 3, 4}));

    // Latin before Cyrillic, letter case ignored.
    list.SetSorted(true);
    list.SetItems(Cultures);
    QCOMPARE(Texts(list), (QStringList{"East", "west", "Горская", "Северная", "степная"}));
    QCOMPARE(Ordinals(list), (QList<int>{4, 1, 3, 0, 2}));

    // Texts equal but for case keep the order given; one the game's code page lacks still lists.
    list.SetItems({{"WEST", 0}, {"中", 1}, {"west", 2}, {"East", 3}});
    QCOMPARE(Texts(list), (QStringList{"East", "WEST", "west", "中"}));
  }

  void RefillUnchecksEverything() {
    CheckListBox list;
    list.SetItems(Cultures);
    list.SetChecked(1, true);
    QVERIFY(list.IsChecked(1));
    QVERIFY(!list.IsChecked(0));
    list.SetItems(Cultures);
    for (int i = 0; i < list.Count(); ++i) QVERIFY(!list.IsChecked(i));
  }

  void RemovingAnItemKeepsTheOthers() {
    CheckListBox list;
    list.SetItems(Cultures);
    list.SetChecked(3, true);
    list.RemoveItem(0);
    QCOMPARE(Ordinals(list), (QList<int>{1, 2, 3, 4}));
    // The check was set at position 3; with the first item gone the same item, still ordinal 3, is
    // at position 2.
    QVERIFY(list.IsChecked(2));
  }

  void OnlyTheUserRaisesCheckClicked() {
    CheckListBox list;
    QSignalSpy clicks(&list, &CheckListBox::CheckClicked);
    list.SetItems(Cultures);
    list.SetChecked(2, true);
    list.RemoveItem(4);
    QCOMPARE(clicks.size(), 0);

    list.show();
    list.setFocus();
    // Space toggles the current item, so one has to be chosen before the key press.
    list.setCurrentIndex(list.ItemIndex(1));
    QTest::keyClick(&list, Qt::Key_Space);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks[0][0].toInt(), 1);
    QVERIFY(list.IsChecked(1));
  }

  // A source is asked once, when the list is first shown or read; checks given by ordinal before
  // then land on the items made, sorted or not.
  void ItemsFromASourceAreMadeWhenFirstNeeded() {
    // One counter serves all three lists, so the expected numbers run on from list to list.
    int made = 0;
    auto source = [&made] {
      ++made;
      return Cultures;
    };
    CheckListBox shown;
    shown.SetSorted(true);
    shown.SetItemSource(source);
    shown.SetCheckedOrdinals({3, 0, 3});
    // Before the items exist the ordinals come back sorted and without the repeated 3, and reading
    // them does not ask the source.
    QCOMPARE(shown.CheckedOrdinals(), (std::vector<int>{0, 3}));
    QCOMPARE(made, 0);
    shown.show();
    QCOMPARE(made, 1);
    shown.SetCheckedOrdinals({2});
    QCOMPARE(Texts(shown), (QStringList{"East", "west", "Горская", "Северная", "степная"}));
    QCOMPARE(shown.CheckedOrdinals(), std::vector<int>{2});
    // Ordinal 2 is "степная", which sorting puts last, at position 4.
    QVERIFY(shown.IsChecked(4));
    QCOMPARE(made, 1);

    CheckListBox read;
    read.SetItemSource(source);
    read.SetCheckedOrdinals({1, 4});
    // Asking about a position needs the items, so this read calls the source though the list was
    // never shown.
    QVERIFY(read.IsChecked(1));
    QCOMPARE(read.CheckedOrdinals(), (std::vector<int>{1, 4}));
    QCOMPARE(made, 2);

    // Items given outright replace a source not yet asked, and its checks.
    CheckListBox replaced;
    replaced.SetItemSource(source);
    replaced.SetCheckedOrdinals({1});
    replaced.SetItems({{"Южная", 7}});
    QCOMPARE(Ordinals(replaced), QList<int>{7});
    QVERIFY(replaced.CheckedOrdinals().empty());
    QCOMPARE(made, 2);
  }

  void ColumnsShareTheWidth() {
    CheckListBox list;
    // Low enough that five items do not fit in one column, which forces the wrap looked for below.
    list.resize(300, 80);
    list.SetColumns(2);
    list.SetItems(Cultures);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const int columnWidth = list.viewport()->width() / 2;
    QCOMPARE(list.gridSize().width(), columnWidth);
    // Top to bottom, then on in the next column.
    const int left = list.visualRect(list.ItemIndex(0)).x();
    QCOMPARE(list.visualRect(list.ItemIndex(1)).x(), left);
    // Item 1 is known to be in the first column, so the search for the first item outside it
    // starts at 2; reaching Count() would mean that nothing wrapped.
    int next = 2;
    while (next < list.Count() && list.visualRect(list.ItemIndex(next)).x() == left) ++next;
    QVERIFY(next < list.Count());
    QCOMPARE(list.visualRect(list.ItemIndex(next)).x() - left, columnWidth);
  }
};

QTEST_MAIN(CheckListBoxTest)
#include "CheckListBoxTest.moc"
