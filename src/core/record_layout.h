// One listing of a record layout serves decoding and encoding: a module writes
//   template <class Io, class Rec> void StationFields(Io& io, Rec& r) {
//       io.Str(r.name, 15); io.F48(r.latitude); io.F48(r.longitude); io.F48(r.height);
//   }
// and gets its decoder and encoder from DecodeRecord / EncodeRecord.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/encodings.h"
#include "platform/fault.h"

namespace kiertola {

// A record's bytes, exactly its size; or the fault "byte 16: ..." that kept
// a value from its field.
using EncodedRecord = Result<std::vector<uint8_t>>;

// Decodes with a generic field listing: [](auto& io, auto& r) { StationFields(io, r); }.
// Missing bytes read as zero (the callers hand over whole records).
template <class Rec, class FieldsFn>
Rec DecodeRecord(std::span<const uint8_t> bytes, FieldsFn fields) {
    Rec record{};
    RecordReader in(bytes);
    fields(in, record);
    return record;
}

template <class Rec, class FieldsFn>
EncodedRecord EncodeRecord(const Rec& record, std::size_t size, FieldsFn fields) {
    RecordWriter out(size);
    Rec copy = record;
    fields(out, copy);
    if (out.Failed()) return Fault(out.Error());
    if (!out.AtEnd())
        return Fault("layout covers " + std::to_string(out.Offset()) + " of " + std::to_string(size) +
                     " bytes");
    return out.ToVector();
}

}  // namespace kiertola
