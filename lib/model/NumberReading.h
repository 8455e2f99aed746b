// How property kinds read numbers out of toolkit variants and texts, and write fractions. Variants
// go by the toolkit's own conversions, which take a text only when all of it is a number; parts of
// texts are read by their leading number, as atoi reads it. Fractions are written and read in the
// C notation whatever the locale, so stored files and copies do not depend on it.
#pragma once

class wxString;
class wxVariant;

// Numbers and truth values as they are (a double truncated toward zero when a long holds it),
// a text when all of it is a decimal integer. False, with out untouched, for anything else.
bool qbReadLong(const wxVariant& value, long& out);
// Numbers and truth values as they are, a text when all of it is a number in the C notation.
// False, with out untouched, for anything else.
bool qbReadDouble(const wxVariant& value, double& out);
// The number with the given decimals, as "%.*f" writes it in the C locale ("2.50"). The
// toolkit's own "C" conversion follows the locale in this version and writes "2,50" under a
// German one.
wxString qbFixedText(double number, int decimals);
// The text's leading decimal integer after blanks and an optional sign; 0 when there is none.
// An overlong run of digits saturates instead of overflowing.
long long qbLeadingInteger(const wxString& text);
// The number truncated toward zero, held to int's range; 0 for not-a-number. (A plain cast of
// what int cannot hold is undefined.)
int qbSaturatedInt(double number);
// The number as a float; a finite number beyond float's range is held to the largest finite float
// of its sign (a plain cast of it is undefined), infinities and NaN stay what they are.
float qbNarrowedFloat(double number);
