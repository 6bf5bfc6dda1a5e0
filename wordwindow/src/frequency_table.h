#pragma once
// The frequency table pingdu.dat, mapped at start-up for the life of the process, and the two
// text scorers that read it.
namespace pelmo {

// Opens pingdu.dat in the working directory and maps it read-only. A file that cannot be opened
// is reported and fails (false); one that opens but cannot be mapped leaves the table empty.
bool mapFrequencyTable();

// Score the library's second text buffer, which nothing fills; nothing calls them.
bool LooksLikeBig5Text();
bool LooksLikeGbkText();

}  // namespace pelmo
