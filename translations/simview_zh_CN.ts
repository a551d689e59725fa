<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SimViewWindow</name>
    <message><source>Device state</source><translation>设备状态</translation></message>
    <message><source>Received commands</source><translation>收到的命令</translation></message>
    <message><source>Received commands appear here</source><translation>收到的命令显示在这里</translation></message>
    <message><source>PROCESSOR</source><translation>处理器</translation></message>
    <message><source>  wall      %1 x %2 screens</source><translation>  拼接墙    %1 x %2 屏</translation></message>
    <message><source>  screen    %1 x %2 (code %3)</source><translation>  屏幕      %1 x %2（代码 %3）</translation></message>
    <message><source>  windows   %1 of %2</source><translation>  窗口      %1 / %2</translation></message>
    <message><source>  layouts   %1</source><translation>  预案      %1</translation></message>
    <message><source>none</source><translation>无</translation></message>
    <message><source>  loop      %1</source><translation>  轮巡      %1</translation></message>
    <message><source>  frame     %1, v %2 h %3</source><translation>  框架      %1，垂直 %2 水平 %3</translation></message>
    <message><source>on</source><translation>开</translation></message>
    <message><source>off</source><translation>关</translation></message>
    <message><source>  network   %1:%2</source><translation>  网络      %1:%2</translation></message>
    <message><source>  baud      %1</source><translation>  波特率    %1</translation></message>
    <message><source>  card %1    in %2 %3, in %4 %5</source><translation>  板卡 %1    输入 %2 %3，输入 %4 %5</translation></message>
    <message><source>signal</source><translation>有信号</translation></message>
    <message><source>no signal</source><translation>无信号</translation></message>
    <message><source>MATRIX  %1 in / %2 out, custom EDID %3</source><translation>矩阵  %1 入 / %2 出，自定义EDID %3</translation></message>
    <message><source>  no routes</source><translation>  无切换</translation></message>
</context>
<context>
    <name>WallView</name>
    <message><source>Simulated wall</source><translation>模拟拼接墙</translation></message>
    <message><source>input %1</source><translation>输入 %1</translation></message>
    <message><source>layer %1 of %2</source><translation>图层 %1 / %2</translation></message>
    <message><source>no signal</source><translation>无信号</translation></message>
    <message><source>OFF</source><translation>关机</translation></message>
</context>
</TS>
