/*
 * Runs CheckTypedValue over a table of field classes, parts and typed texts, and compares what it
 * does with the outcome each row expects. Checked turns a normal return or a thrown exception into
 * an Outcome, so accepted and refused texts fit one table. Refusals other than an unlisted choice
 * are told apart by words in the exception's message, which ties these tests to that wording.
 */
#include "TypedValues.h"

#include "KVDFields.h"

#include <gtest/gtest.h>

using namespace vorkant;

namespace {

enum class Outcome { Accepted, NotInteger, NotReal, Unlisted, Marker };

// The choices offered: "bolt" only; none when offered is false.
Outcome Checked(const tKVDFieldClass& type, tTypedPart part, std::string_view text, bool offered) {
  // Left empty when nothing is offered, which is how the check learns that there are no choices:
  // "stone" then passes for an enum field but is Unlisted once "bolt" is offered.
  tOfferedChoice isOffered;
  if (offered) isOffered = [](std::string_view typed) { return typed == "bolt"; };
  try {
    CheckTypedValue(type, part, text, isOffered);
  } catch (const EUnlistedValue&) {
    return Outcome::Unlisted;
  } catch (const EConvertError& e) {
    const std::string message = e.what();
    // Not fatal, so the outcome is still worked out; the message must quote the typed text, and
    // for an empty text that means a bare pair of quotes.
    EXPECT_NE(message.find("'" + std::string(text) + "'"), std::string::npos) << message;
    if (message.find("unchanged marker") != std::string::npos) return Outcome::Marker;
    // A message without "integer" counts as NotReal whatever it says, so a new kind of refusal
    // needs its own test above this line.
    return message.find("integer") != std::string::npos ? Outcome::NotInteger : Outcome::NotReal;
  }
  return Outcome::Accepted;
}

} // namespace

TEST(TypedValues, EachFieldClassTakesItsOwnTexts) {
  constexpr tTypedPart Field = tTypedPart::Field, Item = tTypedPart::Item;
  using enum Outcome;
  // With choices offered, being a number is not enough: "7" as an item of unit parameters is
  // Unlisted, while the empty text passes.
  struct Case {
    const tKVDFieldClass& type;
    tTypedPart part;
    const char* text;
    bool offered;
    Outcome outcome;
  } cases[] = {
      {tKVDIntField::ClassInfo, Field, "$1F", false, Accepted},
      {tKVDIntField::ClassInfo, Field, "1.5", false, NotInteger},
      {tKVDIntField::ClassInfo, Field, "", false, NotInteger},
      // A real field is no integer field, though it derives from one.
      {tKVDFloatField::ClassInfo, Field, "1.5", false, Accepted},
      {tKVDFloatField::ClassInfo, Field, "1,5", false, NotReal},
      {tKVDFloatField::ClassInfo, Field, "", false, NotReal},
      {tKVDEnumField::ClassInfo, Field, "bolt", true, Accepted},
      {tKVDEnumField::ClassInfo, Field, "stone", true, Unlisted},
      {tKVDEnumField::ClassInfo, Field, "", true, Accepted},
      {tKVDEnumField::ClassInfo, Field, "stone", false, Accepted},
      {tKVDField::ClassInfo, Field, "anything", true, Accepted},
      // The unchanged marker alone would read back from a patch as "unchanged".
      {tKVDField::ClassInfo, Field, "\xB9", false, Marker},
      {tKVDField::ClassInfo, Field, "\xB9\xB9", false, Accepted},
      {tKVDIntList::ClassInfo, Item, "\xB9", false, Marker},
      {tKVDIntParams::ClassInfo, Field, "x", false, Accepted},
      // Items of parameters: integers, or one of the choices when there are any.
      {tKVDIntParams::ClassInfo, Item, "-5", false, Accepted},
      {tKVDIntParams::ClassInfo, Item, "x", false, NotInteger},
      {tKVDIntParams::ClassInfo, Item, "", false, Accepted},
      {tKVDUnitParams::ClassInfo, Item, "x", false, NotInteger},
      {tKVDUnitParams::ClassInfo, Item, "bolt", true, Accepted},
      {tKVDUnitParams::ClassInfo, Item, "7", true, Unlisted},
      {tKVDUnitParams::ClassInfo, Item, "", true, Accepted},
      {tKVDFloatParams::ClassInfo, Item, "0.25", false, Accepted},
      {tKVDFloatParams::ClassInfo, Item, "", false, NotReal},
      // Items of plain lists are not checked.
      {tKVDIntList::ClassInfo, Item, "x", false, Accepted},
      {tKVDFloatList::ClassInfo, Item, "x", false, Accepted},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Checked(c.type, c.part, c.text, c.offered), c.outcome)
        << c.type.Name << (c.part == Item ? " item " : " field ") << "'" << c.text << "'";
}
