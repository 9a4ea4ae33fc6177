// The browser build reads the local services' replies only when they name its
// page's origin; other origins, and a server started without one, get no grant.
#include "tools/dev-services/DevServices.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

struct CorsCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the suite and made of
  // letters, digits or underscores.
  const char* Name;
  std::string ServerOrigin;
  std::string ExpectedGrant;  // empty: no Access-Control-Allow-Origin at all
};

class DevServicesCorsTest : public ::testing::TestWithParam<CorsCase> {};

TEST_P(DevServicesCorsTest, RepliesGrantOnlyTheConfiguredOrigin) {
  devservices::DevServicesOptions options;
  options.CorsOrigin = GetParam().ServerOrigin;
  devservices::DevServices services(options);
  services.Start();
  httplib::Client client("127.0.0.1", services.Port());
  // Both cases send this same Origin, and only the server's own setting differs between them. The
  // port in it need not be the one the services listen on.
  const httplib::Headers fromPage = {{"Origin", "http://127.0.0.1:8765"}};

  auto time = client.Get(devservices::DevServices::TimePath, fromPage);
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  // get_header_value gives an empty string for an absent header, so the same comparison also
  // covers the case that expects no grant.
  EXPECT_EQ(time->get_header_value("Access-Control-Allow-Origin"), GetParam().ExpectedGrant);

  auto batch =
      client.Post(devservices::DevServices::BatchPath, fromPage, "uId=nobody", "application/x-www-form-urlencoded");
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->get_header_value("Access-Control-Allow-Origin"), GetParam().ExpectedGrant);

  auto preflight = client.Options(devservices::DevServices::BatchPath, fromPage);
  ASSERT_TRUE(preflight);
  // Without a grant the preflight's status is left unchecked; what counts is that it lists no
  // methods. With one, the list must contain POST, the method used for the batch above.
  if (GetParam().ExpectedGrant.empty()) {
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Methods"));
  } else {
    EXPECT_EQ(preflight->status, 204);
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
  }
  services.Stop();
}

INSTANTIATE_TEST_SUITE_P(Origins, DevServicesCorsTest,
                         ::testing::Values(CorsCase{"PageOrigin", "http://127.0.0.1:8765", "http://127.0.0.1:8765"},
                                           CorsCase{"NoneConfigured", "", ""}),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

}  // namespace
