<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DialogRoute</name>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>GlassAppBar</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <source>This screen is not built yet.</source>
        <translation>此页面尚未完成。</translation>
    </message>
    <message>
        <source>Location: %1</source>
        <translation>位置：%1</translation>
    </message>
    <message>
        <source>All routes</source>
        <translation>全部路由</translation>
    </message>
</context>
<context>
    <name>RouterErrorPage</name>
    <message>
        <source>Page Not Found</source>
        <translation>页面未找到</translation>
    </message>
    <message>
        <source>No page at %1</source>
        <translation>没有与 %1 对应的页面</translation>
    </message>
    <message>
        <source>Go to home page</source>
        <translation>返回首页</translation>
    </message>
</context>
</TS>
