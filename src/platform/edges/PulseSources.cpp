/*
 * Asks the sound server for its capture sources and its default source, holding the caller until
 * both answers are in or the time runs out. ListPulseSources drives a main loop of its own on the
 * calling thread: it connects, waits for the context to settle, then sends both queries together.
 * OnServer and OnSource fill one Listing while that loop is iterated, so it needs no lock.
 */
#include "platform/edges/PulseSources.h"

#include <chrono>
#include <thread>

namespace lumis::edges {

namespace {

// A server that does not answer by then is taken as none.
constexpr auto AnswerTime = std::chrono::seconds(2);

struct Listing {
  PulseSources Found;
  int Pending = 0;
};

// Runs once for each source, then once more with eol set to close the list. A source without a
// name is dropped, while a missing description just stays empty.
void OnSource(pa_context*, const pa_source_info* info, int eol, void* data) {
  auto& listing = *static_cast<Listing*>(data);
  if (eol != 0 || info == nullptr) return;
  CaptureDevice device;
  device.Name = info->name != nullptr ? info->name : "";
  device.Description = info->description != nullptr ? info->description : "";
  device.Rate = static_cast<int>(info->sample_spec.rate);
  device.Monitor = info->monitor_of_sink != PA_INVALID_INDEX;
  if (!device.Name.empty()) listing.Found.Sources.push_back(std::move(device));
}

void OnServer(pa_context*, const pa_server_info* info, void* data) {
  auto& listing = *static_cast<Listing*>(data);
  if (info != nullptr && info->default_source_name != nullptr) listing.Found.DefaultSource = info->default_source_name;
}

}  // namespace

std::optional<PulseSources> ListPulseSources(const dynamic::PulseLibrary& pulse) {
  pa_mainloop* loop = pulse.mainloop_new();
  if (loop == nullptr) return std::nullopt;
  pa_context* context = pulse.context_new(pulse.mainloop_get_api(loop), "lumis");
  std::optional<PulseSources> result;
  // No server started on the program's behalf: one that is not running is
  // none to list.
  if (context != nullptr && pulse.context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
    // One deadline covers connecting and listing together: if connecting takes 1.5 s, 0.5 s is
    // left for the answers.
    const auto deadline = std::chrono::steady_clock::now() + AnswerTime;
    // Never a blocking iteration: a server that stops answering must not
    // hold the program.
    const auto waitFor = [&](const auto& done) {
      while (!done()) {
        if (std::chrono::steady_clock::now() > deadline || pulse.mainloop_iterate(loop, 0, nullptr) < 0) return false;
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return true;
    };
    const auto state = [&] { return pulse.context_get_state(context); };
    // Failed and terminated end the wait too, so a refused connection is noticed at once and not
    // at the deadline.
    const bool ready = waitFor([&] {
      const pa_context_state_t s = state();
      return s == PA_CONTEXT_READY || s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED;
    });
    if (ready && state() == PA_CONTEXT_READY) {
      Listing listing;
      pa_operation* server = pulse.context_get_server_info(context, OnServer, &listing);
      pa_operation* sources = pulse.context_get_source_info_list(context, OnSource, &listing);
      const auto finished = [&](pa_operation* op) {
        return op == nullptr || pulse.operation_get_state(op) != PA_OPERATION_RUNNING;
      };
      // Without a source query there is no result; without a server query the sources still count
      // and DefaultSource stays empty.
      if (waitFor([&] { return finished(server) && finished(sources); }) && sources != nullptr) result = listing.Found;
      for (pa_operation* op : {server, sources})
        if (op != nullptr) pulse.operation_unref(op);
    }
    pulse.context_disconnect(context);
  }
  if (context != nullptr) pulse.context_unref(context);
  pulse.mainloop_free(loop);
  return result;
}

}  // namespace lumis::edges
