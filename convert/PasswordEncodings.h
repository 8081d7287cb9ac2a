#pragma once
// The byte strings a typed password may stand for in a PDF file.
//
// A password is typed as Unicode (UTF-8 here). Files encrypted with the older standard handlers
// (revisions 2 to 4) take the password as bytes in PDFDocEncoding, which most producers fill with
// the Latin-1 bytes of the text, and some with its UTF-8 bytes; revisions 5 and 6 take UTF-8 after
// SASLprep (a compatibility normalisation). The PDF core compares the bytes it is given, so the
// opener tries each form in turn.

#include <string>
#include <vector>

namespace tessaly {

// The forms to try, most likely first and without repeats: the text as typed (UTF-8), its
// compatibility-normalised form (NFKC, the core of SASLprep) when that differs, then its Latin-1
// and its PDFDocEncoding bytes when every character has one and the text is not plain ASCII. An
// empty password gives the one empty candidate. Text that is not valid UTF-8 is tried only as it is.
std::vector<std::string> passwordCandidates(const std::string& typed);

}  // namespace tessaly
