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
#include "tools/modem-sim/cid_message.h"

namespace {

std::deque<unsigned> posted;
long callsDecoded = 0;

// Calls with a few rings each; one in four is SDMF, one in eight formatted.
std::string Stream(int calls) {
  std::string text = "AT X4 V1 #cid=2\r\r\nOK\r\n";
  for (int i = 0; i < calls; ++i) {
    modemsim::Call call;
    call.month = 1 + i % 12;
    call.day = 1 + i % 28;
    call.hour = i % 24;
    call.minute = i % 60;
    char number[16];
    std::snprintf(number, sizeof number, "555%07d", i % 10000000);
    call.digits = number;
    call.name = "CALLER " + std::to_string(i);
    if (i % 8 == 7) {
      text += modemsim::CallOutput(modemsim::BuildFormattedLine(call).value_or(""));
    } else if (i % 4 == 3) {
      text += modemsim::CallOutput(modemsim::HexText(modemsim::BuildSdmf(call)));
    } else {
      text += modemsim::CallOutput(modemsim::HexText(modemsim::BuildMdmf(call)));
    }
    for (int r = 0; r < 3 + i % 5; ++r) {
      text += "\r\nRING\r\n";
    }
  }
  return text;
}

void Deliver() {
  while (!posted.empty()) {
    unsigned message = posted.front();
    posted.pop_front();
    callerid::DecodePostedMessage(message);
  }
}

// Read sizes: fixed, or (size 0) a repeatable mix from 1 to 128.
std::vector<int> ReadSizes(int size, std::size_t total) {
  std::vector<int> sizes;
  unsigned state = 1;
  for (std::size_t sum = 0; sum < total;) {
    state = state * 1103515245u + 12345u;
    int n = size > 0 ? size : static_cast<int>((state >> 16) % callerid::kMaxReadSize) + 1;
    sizes.push_back(n);
    sum += static_cast<std::size_t>(n);
  }
  return sizes;
}

void FrameAndDecode(benchmark::State& state) {
  static const std::string stream = Stream(200);
  const std::vector<int> sizes = ReadSizes(static_cast<int>(state.range(0)), stream.size());
  callerid::SetDumpFilePath("/dev/null");
  callerid::Host host;
  host.postToMain = [](unsigned message) { posted.push_back(message); };
  host.sendCallReady = [] { ++callsDecoded; };
  host.currentYear = [] { return 2025; };
  callerid::SetHost(host);

  callsDecoded = 0;
  long bytes = 0;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark library's loop
    auto start = std::chrono::steady_clock::now();
    callerid::ResetReceiveState();
    std::size_t at = 0;
    for (int size : sizes) {
      int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(size), stream.size() - at));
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
