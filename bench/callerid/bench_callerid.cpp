// Framing and decoding of a realistic modem stream: ring reports, modem
// replies, MDMF and SDMF frames and formatted lines, handed over in reads of
// 1 to 128 bytes as the monitor's loop would, each posted message decoded
// before the next read. Prints nanoseconds per decoded frame and per byte.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "callerid/buffers.h"
#include "callerid/decoders.h"
#include "callerid/dump.h"
#include "callerid/host.h"
#include "callerid/messages.h"

namespace {

std::deque<unsigned> posted;
long callsDecoded = 0;

std::string Hex(const std::string& chars) {
  std::string hex;
  char pair[3];
  for (unsigned char c : chars) {
    std::snprintf(pair, sizeof pair, "%02X", c);
    hex += pair;
  }
  return hex;
}

std::string Param(int type, const std::string& data) {
  char head[5];
  std::snprintf(head, sizeof head, "%02X%02X", type, static_cast<int>(data.size() / 2));
  return head + data;
}

std::string Frame(int type, const std::string& body) {
  char head[5];
  std::snprintf(head, sizeof head, "%02X%02X", type, static_cast<int>(body.size() / 2));
  return head + body + "00";
}

// Calls with a few rings each; one in four is SDMF, one in eight formatted.
std::string Stream(int calls) {
  std::string text = "AT X4 V1 #cid=2\r\r\nOK\r\n";
  const std::string ring = "\r\nRING\r\n";
  for (int i = 0; i < calls; ++i) {
    char when[32];
    std::snprintf(when, sizeof when, "%02d%02d%02d%02d", 1 + i % 12, 1 + i % 28, i % 24, i % 60);
    char number[32];
    std::snprintf(number, sizeof number, "555%07d", i % 10000000);
    text += ring + "\r\n";
    if (i % 8 == 7) {
      char line[128];
      std::snprintf(line, sizeof line, "01     %.2s/%.2s     %02d:%.2s %c        %.3s-%.3s-%.4s",
                    when, when + 2, 1 + i % 12, when + 6, i % 2 ? 'P' : 'A', number, number + 3,
                    number + 6);
      text += line;
    } else if (i % 4 == 3) {
      text += Frame(0x04, Hex(when) + Hex(number));
    } else {
      text += Frame(0x80, Param(1, Hex(when)) + Param(2, Hex(number)) +
                              Param(7, Hex("CALLER " + std::to_string(i))));
    }
    text += "\r\n";
    for (int r = 0; r < 4 + i % 5; ++r) {
      text += ring;
    }
  }
  return text;
}

void Deliver() {
  while (!posted.empty()) {
    unsigned message = posted.front();
    posted.pop_front();
    if (message == UM_MDMF_READY) DecodeMdmf();
    if (message == UM_SDMF_READY) DecodeSdmf();
    if (message == UM_FORMATTED_READY) DecodeFormatted();
  }
}

// Read sizes: fixed, or (size 0) a repeatable mix from 1 to 128.
std::vector<int> ReadSizes(int size, std::size_t total) {
  std::vector<int> sizes;
  unsigned state = 1;
  for (std::size_t sum = 0; sum < total;) {
    state = state * 1103515245u + 12345u;
    int n = size > 0 ? size : static_cast<int>((state >> 16) % kMaxReadSize) + 1;
    sizes.push_back(n);
    sum += static_cast<std::size_t>(n);
  }
  return sizes;
}

void FrameAndDecode(benchmark::State& state) {
  static const std::string stream = Stream(200);
  const std::vector<int> sizes = ReadSizes(static_cast<int>(state.range(0)), stream.size());
  SetDumpFilePath("/dev/null");
  callerid::Host host;
  host.postToMain = [](unsigned message) { posted.push_back(message); };
  host.sendCallReady = [] { ++callsDecoded; };
  host.currentYear = [] { return 2025; };
  callerid::SetHost(host);

  callsDecoded = 0;
  long bytes = 0;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    cInBuf[0] = '\0';
    std::size_t at = 0;
    for (int size : sizes) {
      int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(size),
                                                         stream.size() - at));
      if (count <= 0) break;
      AppendReceivedText(stream.data() + at, count);
      Deliver();
      at += static_cast<std::size_t>(count);
    }
    bytes += static_cast<long>(at);
    spent += std::chrono::steady_clock::now() - start;
  }
  const double ns = static_cast<double>(spent.count());
  state.counters["ns_per_frame"] = callsDecoded > 0 ? ns / static_cast<double>(callsDecoded) : 0;
  state.counters["ns_per_byte"] = bytes > 0 ? ns / static_cast<double>(bytes) : 0;
  state.counters["frames_per_pass"] =
      static_cast<double>(callsDecoded) / static_cast<double>(state.iterations());
  callerid::SetHost(callerid::Host{});
}

}  // namespace

// 0 is the mix of read sizes from 1 to 128.
BENCHMARK(FrameAndDecode)->Arg(0)->Arg(1)->Arg(16)->Arg(128)->ArgName("read_size");

BENCHMARK_MAIN();
