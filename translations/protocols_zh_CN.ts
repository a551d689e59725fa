<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CProtocolEditor</name>
    <message>
        <source>Please enter a protocol name</source>
        <translation>请输入协议名称</translation>
    </message>
    <message>
        <source>This agreement already exists, please confirm and save as</source>
        <translation>此协议已存在，请确认后再另存为</translation>
    </message>
    <message>
        <source>A protocol name cannot contain &quot;/&quot;, &quot;\&quot;, &quot;..&quot; or control characters, nor start with &quot;.&quot;</source>
        <translation>协议名称不能包含“/”、“\”、“..”或控制字符，也不能以“.”开头</translation>
    </message>
    <message>
        <source>A template holds characters a protocol file cannot keep</source>
        <translation>协议内容包含无法保存到协议文件的字符</translation>
    </message>
    <message>
        <source>The protocol file could not be written</source>
        <translation>协议文件保存失败</translation>
    </message>
    <message>
        <source>Select the protocol you want to export</source>
        <translation>请选择需要导出的协议</translation>
    </message>
    <message>
        <source>Protocol export successful</source>
        <translation>协议导出成功</translation>
    </message>
    <message>
        <source>Select the protocol you want to delete</source>
        <translation>请选择需要删除的协议</translation>
    </message>
</context>
</TS>
