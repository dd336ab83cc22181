// Identifiers carried as Code 128 (code type 5) with check characters of their
// own: the SICI (Serial Item and Contribution Identifier, ANSI/NISO Z39.56),
// its all-digit SISAC form for the bar code, and the APEX mod-23 check letter.
#pragma once

namespace ludmark {

// Appends the SICI mod-37 check character ('0'-'9', 'A'-'Z' or '#') of
// ds.chMainCode to the display copy ds.chMainCode2 (ds.len11 + 1); ds.chMainCode
// becomes the display copy without it.  Returns 0.
int SICICheck();

// Replaces ds.chMainCode by the SISAC number of the SICI it holds (ds.len1 its
// length); a SICI that cannot be converted makes ds.chMainCode and
// ds.chMainCode2 "Format Not Supported".  Returns 0.
int MakeSISAC();

// Writes the APEX check letter after the eighth character of ds.chMainCode and
// ends the text there; ds.chMainCode2 gets the same, ds.len1 and ds.len11 are 8.
// Returns 0; 1 (nothing changed) when the data has fewer than eight characters.
int APEXCheck();

}  // namespace ludmark
