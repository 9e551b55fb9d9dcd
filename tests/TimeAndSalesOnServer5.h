#pragma once
// The station's time-and-sales service against the local generation-5 quote
// server on loopback: the server knows the station's quote user and lists
// IBM among its short roots, and the service logs on as station STATION7.
// Header only: the executables that use it link the quote server and the
// time-and-sales library themselves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace testkit {

// The station's quote user and IBM as a listed short root, written to files
// of the station's folder and loaded; the server is not started yet.
inline void AdmitStationToServer5(qel::tools::QuoteServer5 &server, const StationEnv &env) {
  const std::string users = env.File("users.txt");
  std::ofstream(users) << "LSR7639 HB8TN4KM\n";
  chmod(users.c_str(), 0600);
  std::string error;
  ASSERT_EQ(1, server.LoadUsersFile(users, error)) << error;
  const std::string roots = env.File("short.txt");
  std::ofstream(roots) << "IBM\n";
  ASSERT_EQ(1, server.LoadListedFile(dov::ps5wire::kShortRoots, roots, error)) << error;
}

// The time-and-sales service on the started server, asked to connect; the
// host is pointed at the server.
inline std::unique_ptr<qel::CTimeAndSalesProcessor> ConnectTimeAndSales(qel::FakeTimeAndSalesHost &host,
                                                                        const qel::tools::QuoteServer5 &server) {
  host.machines = {"127.0.0.1"};
  host.port = server.GetPort();
  auto processor = std::make_unique<qel::CTimeAndSalesProcessor>(host);
  processor->Manager().SetStationIdSource([] { return std::string("STATION7"); });
  processor->ConnectToQuoteServer();
  return processor;
}

// Logged on, with the server's listed roots in: IBM's queries can go.
inline bool ReadyForIbm(qel::CTimeAndSalesProcessor &processor) {
  return processor.IsConnected() && processor.Manager().IsServerListedSymbol("IBM");
}

} // namespace testkit
