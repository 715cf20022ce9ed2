// LinkFilterTransport: two queues ordered by due time in front of the real transport.
#include "LinkFilterTransport.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

class LinkFilterTransport : public net::ClientTransport {
 public:
  LinkFilterTransport(std::unique_ptr<net::ClientTransport> inner, const LinkFilterSettings& settings)
      : inner_(std::move(inner)), settings_(settings), random_(std::random_device{}()) {}

  bool Connect(const std::string& address) override { return inner_->Connect(address); }

  void Poll(std::vector<net::TransportEvent>& events, int timeoutMs) override {
    SendDue();
    std::vector<net::TransportEvent> arrived;
    inner_->Poll(arrived, timeoutMs);
    for (net::TransportEvent& event : arrived) {
      const bool unreliable =
          event.kind == net::TransportEvent::Kind::Received && event.delivery == net::Delivery::Unreliable;
      if (unreliable && Lost()) continue;
      incoming_.push_back({DueTime(unreliable, lastIncomingReliable_), std::move(event), {}, {}});
    }
    const auto now = Clock::now();
    std::stable_sort(incoming_.begin(), incoming_.end(), [](const Held& a, const Held& b) { return a.due < b.due; });
    while (!incoming_.empty() && incoming_.front().due <= now) {
      events.push_back(std::move(incoming_.front().event));
      incoming_.pop_front();
    }
  }

  void Send(const std::vector<uint8_t>& bytes, net::Delivery delivery) override {
    const bool unreliable = delivery == net::Delivery::Unreliable;
    if (unreliable && Lost()) return;
    outgoing_.push_back({DueTime(unreliable, lastOutgoingReliable_), {}, bytes, delivery});
  }

  // Goodbye goes out after what is still held, so the server sees every packet first.
  void Disconnect() override {
    for (Held& held : outgoing_) inner_->Send(held.bytes, held.delivery);
    outgoing_.clear();
    inner_->Disconnect();
  }

  void Flush() override {
    SendDue();
    inner_->Flush();
  }

  uint64_t bytesSent() const override { return inner_->bytesSent(); }
  uint64_t bytesReceived() const override { return inner_->bytesReceived(); }

 private:
  struct Held {
    Clock::time_point due;
    net::TransportEvent event;   // incoming
    std::vector<uint8_t> bytes;  // outgoing
    net::Delivery delivery = net::Delivery::Reliable;
  };

  bool Lost() { return std::uniform_real_distribution<double>(0.0, 100.0)(random_) < settings_.lossPercent; }

  // Unreliable packets may overtake each other; ordered ones wait for the one before.
  Clock::time_point DueTime(bool unreliable, Clock::time_point& lastOrdered) {
    const double ms = std::max(0.0, settings_.delayMs + std::uniform_real_distribution<double>(
                                                            -settings_.jitterMs, settings_.jitterMs)(random_));
    Clock::time_point due = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(ms * 1000.0));
    if (!unreliable) {
      due = std::max(due, lastOrdered);
      lastOrdered = due;
    }
    return due;
  }

  void SendDue() {
    std::stable_sort(outgoing_.begin(), outgoing_.end(), [](const Held& a, const Held& b) { return a.due < b.due; });
    const auto now = Clock::now();
    while (!outgoing_.empty() && outgoing_.front().due <= now) {
      inner_->Send(outgoing_.front().bytes, outgoing_.front().delivery);
      outgoing_.pop_front();
    }
  }

  std::unique_ptr<net::ClientTransport> inner_;
  LinkFilterSettings settings_;
  std::mt19937_64 random_;
  std::deque<Held> incoming_;
  std::deque<Held> outgoing_;
  Clock::time_point lastIncomingReliable_{};
  Clock::time_point lastOutgoingReliable_{};
};

}  // namespace

std::unique_ptr<net::ClientTransport> CreateLinkFilterTransport(std::unique_ptr<net::ClientTransport> inner,
                                                                const LinkFilterSettings& settings) {
  return std::make_unique<LinkFilterTransport>(std::move(inner), settings);
}
