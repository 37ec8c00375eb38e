// An address book's export of 10 000 cards (20 000 numbers, a photo on every
// tenth card, 64 MB in all): the time to read it and to add its contacts to
// a phone book. Run with --benchmark_repetitions=10 for the spread (mean,
// median, standard deviation).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "screening/book_import.h"
#include "screening/vcard_reader.h"

namespace {

constexpr int kCards = 10000;

// A photo as exports fold it: base64, 74 characters a line after the first.
std::string FoldedPhoto() {
  std::string value(60000, 'A');
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = "QUJDRGVmZ2g0NTY3+/"[i % 18];
  std::string folded = "PHOTO;ENCODING=b;TYPE=JPEG:" + value.substr(0, 48) + "\r\n";
  for (std::size_t at = 48; at < value.size(); at += 74) folded += " " + value.substr(at, 74) + "\r\n";
  return folded;
}

std::string AddressBookExport() {
  const std::string photo = FoldedPhoto();
  std::string text;
  char card[256];
  for (int i = 0; i < kCards; ++i) {
    std::snprintf(card, sizeof card,
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person Number %d\r\nN:Number;Person;;;\r\n"
                  "TEL;TYPE=CELL:+1 555 %03d %04d\r\nTEL;TYPE=HOME:555-%04d\r\n",
                  i, i % 1000, i, i);
    text += card;
    if (i % 10 == 0) text += photo;
    text += "END:VCARD\r\n";
  }
  return text;
}

void BM_ImportVCards(benchmark::State& state) {
  const std::string text = AddressBookExport();
  const std::string book = "# by hand\nalias NAME * = \"Mom\" if 555-010-0143\n";
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark library's loop
    const screening::ContactsRead read = screening::ReadVCards(text);
    screening::BookImport imported = screening::WithContactsAdded(book, read.contacts, "contacts.vcf");
    benchmark::DoNotOptimize(&imported);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ImportVCards)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
