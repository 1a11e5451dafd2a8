// Prints the field table of every unit type that has one, for tools/make_template.py to check
// its block layouts against (make_template.py --check-fields): per type its template name and
// highest block version, then per field, in block order, its template name, encoding, the
// version that introduced it and its default. Texts are printed as hex of their code page 936
// bytes; "required" marks a field without a template default.
#include <cstdio>

#include "runtime/units/button.h"
#include "runtime/units/check_box.h"
#include "runtime/units/edit_box.h"
#include "runtime/units/hyperlink_box.h"
#include "runtime/units/label.h"
#include "runtime/units/picture_box.h"
#include "runtime/units/shape_box.h"
#include "runtime/units/timer_unit.h"
#include "runtime/units/transparent_label.h"
#include "runtime/window/block_fields.h"
#include "runtime/window/window_properties.h"

namespace {

template <class Table>
void Print(const Table& table) {
  std::printf("type %s %u\n", table.template_type, static_cast<unsigned>(table.highest_version));
  for (const auto& f : table.fields) {
    std::printf("field %s %s %u ", f.name, nx::EncodingName(f.value.encoding),
                static_cast<unsigned>(f.since));
    if (f.value.required) {
      std::printf("required");
    } else if (f.value.encoding == nx::FieldEncoding::kText) {
      std::printf("text:");
      for (const char* c = f.value.text; *c; ++c)
        std::printf("%02x", static_cast<unsigned char>(*c));
    } else if (f.IsNumber()) {
      std::printf("%lld", static_cast<long long>(f.value.number));
    } else {
      std::printf("empty");
    }
    std::printf("\n");
  }
}

}  // namespace

int main() {
  Print(nx::kWindowFields);
  Print(nx::kCheckBoxFields);
  Print(nx::kButtonFields);
  Print(nx::kEditBoxFields);
  Print(nx::kHyperlinkFields);
  Print(nx::kLabelFields);
  Print(nx::kPictureBoxFields);
  Print(nx::kShapeBoxFields);
  Print(nx::kTimerFields);
  Print(nx::kTransparentLabelFields);
  return 0;
}
