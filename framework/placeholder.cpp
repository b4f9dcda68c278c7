// placeholder until the framework lands
namespace zuvan_framework_placeholder { int unused = 0; }
