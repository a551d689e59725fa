<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ProcessorProtocol</name>
    <message><source>The processor&apos;s reply &quot;%1&quot; was ignored: %2 &quot;%3&quot; is not a number from %4 to %5.</source><translation>已忽略处理器应答“%1”：%2“%3”不是%4到%5之间的数字。</translation></message>
    <message><source>The processor&apos;s reply &quot;%1&quot; was ignored: %2 is empty or longer than %3 characters.</source><translation>已忽略处理器应答“%1”：%2为空或超过%3个字符。</translation></message>
    <message><source>the card</source><translation>板卡</translation></message>
    <message><source>the input type</source><translation>输入类型</translation></message>
    <message><source>the first port</source><translation>第一个端口</translation></message>
    <message><source>the first signal</source><translation>第一个信号</translation></message>
    <message><source>the second port</source><translation>第二个端口</translation></message>
    <message><source>the second signal</source><translation>第二个信号</translation></message>
    <message><source>the column count</source><translation>列数</translation></message>
    <message><source>the row count</source><translation>行数</translation></message>
    <message><source>the window number</source><translation>窗口编号</translation></message>
    <message><source>the port</source><translation>端口</translation></message>
    <message><source>x</source><translation>横坐标</translation></message>
    <message><source>y</source><translation>纵坐标</translation></message>
    <message><source>the width</source><translation>宽度</translation></message>
    <message><source>the height</source><translation>高度</translation></message>
    <message><source>the address</source><translation>地址</translation></message>
    <message><source>the mask</source><translation>子网掩码</translation></message>
    <message><source>the gateway</source><translation>网关</translation></message>
    <message><source>the slot</source><translation>槽位</translation></message>
    <message><source>the version</source><translation>版本</translation></message>
</context>
<context>
    <name>ConsoleText</name>
    <message><source>Nothing to send: type at least one byte.</source><translation>没有可发送的内容：请至少输入一个字节。</translation></message>
    <message><source>&quot;%1&quot; is not a hex byte (one or two digits 0-9, a-f); nothing was sent.</source><translation>“%1”不是十六进制字节（一到两位0-9、a-f），未发送任何内容。</translation></message>
    <message><source>&quot;%1&quot; is not a byte (a number from 0 to 255); nothing was sent.</source><translation>“%1”不是字节（0到255之间的数字），未发送任何内容。</translation></message>
</context>
<context>
    <name>TemplateEngine</name>
    <message><source>NEV screens are numbered up to %1; screen %2 cannot be addressed, so nothing was sent.</source><translation>NEV屏幕编号最大为%1，无法寻址屏幕%2，未发送任何内容。</translation></message>
</context>
<context>
    <name>CProtocolEditor</name>
    <message><source>not a keyword or hex byte: %1</source><translation>既不是关键字也不是十六进制字节：%1</translation></message>
    <message><source>These tokens are neither keywords nor hex bytes: %1. They are saved as typed and go out as they always have (a bad digit counts as F, a longer token sends nothing). Save anyway?</source><translation>以下内容既不是关键字也不是十六进制字节：%1。它们将按输入原样保存，并按原有方式发送（无效数字按F计，过长的内容不发送）。仍要保存吗？</translation></message>
</context>
</TS>
