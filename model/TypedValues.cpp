/*
 * Checks typed text by attempting the conversion its field class calls for: the numbers are
 * discarded, and returning without an exception is the only sign of acceptance.
 */
#include "TypedValues.h"

#include "KVDFields.h"
#include "KVDNumbers.h"
#include "TextHelpers.h"

namespace vorkant {
namespace {

void CheckOffered(std::string_view text, const tOfferedChoice& isOffered) {
  // With no choices offered every text passes here, so an enumeration is then not checked further.
  if (!text.empty() && isOffered && !isOffered(text))
    throw EUnlistedValue("'" + std::string(text) + "' is none of the listed values");
}

void CheckTypedField(const tKVDFieldClass& type, std::string_view text,
                     const tOfferedChoice& isOffered) {
  if (&type == &tKVDFloatField::ClassInfo)
    StrToFloat(text);
  else if (&type == &tKVDEnumField::ClassInfo)
    CheckOffered(text, isOffered);
  else if (&type == &tKVDIntField::ClassInfo)
    StrToInt(text);
}

void CheckTypedItem(const tKVDFieldClass& type, std::string_view text,
                    const tOfferedChoice& isOffered) {
  if (&type == &tKVDFloatParams::ClassInfo) {
    StrToFloat(text);
  } else if ((&type == &tKVDIntParams::ClassInfo || &type == &tKVDUnitParams::ClassInfo) &&
             !text.empty()) {
    // Offered choices replace the integer test: a listed text passes even if it is no number, and
    // an unlisted 7 fails although it would convert.
    if (isOffered)
      CheckOffered(text, isOffered);
    else
      StrToInt(text);
  }
}

} // namespace

// Classes compare exactly: a real field is no integer field here, though it derives from one.
void CheckTypedValue(const tKVDFieldClass& type, tTypedPart part, std::string_view text,
                     const tOfferedChoice& isOffered) {
  // Comes first so that number fields, too, report the marker by this message and not as a failed
  // conversion.
  if (text == UnchangedMarker)
    throw EConvertError("'" + std::string(UnchangedMarker) +
                        "' alone is the unchanged marker of patches: a patch cannot carry it");
  if (part == tTypedPart::Item)
    CheckTypedItem(type, text, isOffered);
  else
    CheckTypedField(type, text, isOffered);
}

} // namespace vorkant
