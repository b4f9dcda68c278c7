// placeholder until the test host lands
namespace zuvan_testhost_placeholder { int unused = 0; }
