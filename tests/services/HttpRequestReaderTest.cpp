// The request framing in-process: bytes in any pieces give the same requests,
// pipelined requests come out one by one, and a refusal is final.
#include <gtest/gtest.h>

#include "services/server/HttpRequestReader.h"

using services::HttpRequestReader;

namespace {
// Feeds text in pieces of pieceSize; the requests it gave, and the last state.
std::vector<services::HttpRequest> ReadAll(const std::string& text, size_t pieceSize, HttpRequestReader::State& last,
                                           HttpRequestReader& reader) {
  std::vector<services::HttpRequest> requests;
  std::string pending;
  for (size_t at = 0; at < text.size(); at += pieceSize) {
    pending += text.substr(at, pieceSize);
    for (;;) {
      const size_t used = reader.Consume(pending, last);
      pending.erase(0, used);
      if (last == HttpRequestReader::State::Complete) {
        bool keepAlive = false;
        requests.push_back(reader.TakeRequest(keepAlive));
        continue;
      }
      if (last == HttpRequestReader::State::Refused) return requests;
      if (used == 0 || pending.empty()) break;
    }
  }
  return requests;
}
}  // namespace

TEST(HttpRequestReader, RequestsInAnyPiecesArriveWholeAndInOrder) {
  const std::string text =
      "POST /api/v1/signin?top=5&name=a%20b HTTP/1.1\r\nHost: x\r\nauthorization: Bearer t\r\n"
      "Content-Length: 2\r\n\r\n{}"
      "POST /b HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"
      "POST /c HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n";  // only the final chunk
  for (size_t piece : {size_t{1}, size_t{7}, text.size()}) {
    HttpRequestReader reader{services::HttpLimits{}};
    HttpRequestReader::State last;
    const auto requests = ReadAll(text, piece, last, reader);
    ASSERT_EQ(requests.size(), 3u) << "pieces of " << piece;
    EXPECT_EQ(requests[0].path, "/api/v1/signin");
    EXPECT_EQ(requests[0].Query("name"), "a b");
    EXPECT_EQ(requests[0].Query("top"), "5");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer t");
    EXPECT_EQ(requests[0].body, "{}");
    EXPECT_EQ(requests[1].body, "abcde");
    EXPECT_EQ(requests[2].body, "");
  }
}

TEST(HttpRequestReader, ARefusalIsFinalForTheConnection) {
  HttpRequestReader reader{services::HttpLimits{}};
  HttpRequestReader::State last;
  ReadAll("GET / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 4, last, reader);
  ASSERT_EQ(last, HttpRequestReader::State::Refused);
  EXPECT_EQ(reader.refusalStatus(), 400);
  EXPECT_EQ(reader.Consume("GET / HTTP/1.1\r\n\r\n", last), 0u);
  EXPECT_EQ(last, HttpRequestReader::State::Refused);
}
