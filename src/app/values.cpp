/*
 * Holds the one AppValues instance, built on the first app() call.
 */
#include "app/values.h"

namespace kelvora {

AppValues& app() {
  static AppValues v;
  return v;
}

}  // namespace kelvora
