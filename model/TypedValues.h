#pragma once
// Texts the user types for a table cell, checked before an editor stores them: which field class
// takes which text.

#include "Errors.h"

#include <functional>
#include <string_view>

namespace vorkant {

struct tKVDFieldClass;

// What a typed text is for: a whole field, or one item of a list field.
enum class tTypedPart { Field, Item };

// Whether a text is one of the choices an editor offers for a value.
using tOfferedChoice = std::function<bool(std::string_view text)>;

// A typed text that names none of the choices offered.
class EUnlistedValue : public EConvertError {
public:
  using EConvertError::EConvertError;
};

// Checks a text typed for a field of the class, or for an item of one; isOffered is empty when
// no choices are offered. An integer or real field and an item of real parameters must be a
// number, the empty text included. An item of integer or unit parameters may be empty, else it
// must be an offered choice or, with none offered, an integer. An enumeration may be empty or an
// offered choice. Every other field and item takes any text but the unchanged marker "№" alone
// (a patch would read it as "unchanged"), refused with EConvertError. Raises the EConvertError of
// StrToInt or StrToFloat for a number that does not convert, EUnlistedValue for a text no choice
// names.
void CheckTypedValue(const tKVDFieldClass& type, tTypedPart part, std::string_view text,
                     const tOfferedChoice& isOffered);

} // namespace vorkant
