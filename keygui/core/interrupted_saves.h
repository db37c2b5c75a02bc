#pragma once
// Ostrina's start settles the saves that a kill or a power cut stopped in
// keydata: a unit of files (Part 5's figures and print answer, Part 6's
// rates and notes, a restore) that was half renamed is made whole, all new
// or all old, and the hidden temporaries of saves whose process is gone are
// removed. Nothing else ever would: they lie in keydata until the next start.
// A key-data backup or a workbook copy that was stopped the same way, in
// whatever folder it was made, is settled too, and so is what a kill left
// in the program folder, under its work lock.

namespace tessaly::key {

// Settles keydata and tells the user once, in one box, when a save was
// finished or put back; says nothing when there was nothing to settle.
// Never throws.
void settle_key_data_saves();

}  // namespace tessaly::key
