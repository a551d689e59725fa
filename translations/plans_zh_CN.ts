<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CPlanController</name>
    <message><source>The plan is not currently configured！</source><translation>当前未配置预案！</translation></message>
    <message><source>The plan is not currently configured</source><translation>当前未配置预案</translation></message>
    <message><source>The plan exceeded the upper limit by 16</source><translation>预案超出上限16个</translation></message>
    <message><source>The layout of plan %1 could not be saved</source><translation>预案%1的布局未能保存</translation></message>
    <message><source>The layout of plan %1 cannot be read; only the matrix was recalled</source><translation>预案%1的布局无法读取，仅调取了矩阵</translation></message>
</context>
<context>
    <name>CWndYuanSet</name>
    <message><source>The plan name must be one line</source><translation>预案名称只能有一行</translation></message>
    <message><source>Plan to save</source><translation>预案保存</translation></message>
    <message><source>Plan to delete</source><translation>预案删除</translation></message>
    <message><source>Plan</source><translation>预案：</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
    <message><source>Confirm</source><translation>确认</translation></message>
    <message><source>Please enter the name of the plan</source><translation>请输入预案名称</translation></message>
    <message><source>The plan name already exists</source><translation>预案名称已存在</translation></message>
    <message><source>The plan name could not be stored</source><translation>预案名称保存失败</translation></message>
    <message><source>The plan name must not be longer than %1 characters</source><translation>预案名称不得超过%1个字符</translation></message>
</context>
<context>
    <name>CWndYuanCyclic</name>
    <message><source>Plan Polling</source><translation>预案设置</translation></message>
    <message><source>Interval (s)</source><translation>间隔（秒）：</translation></message>
    <message><source>The polling interval must not be less than 3 seconds</source><translation>轮询间隔时间不得小于3秒</translation></message>
    <message><source>The polling interval must not be more than %1 seconds</source><translation>轮询间隔时间不得大于%1秒</translation></message>
    <message><source>At least 2 schemes should be selected for polling</source><translation>轮询至少需要选择2个预案</translation></message>
    <message><source>Polling</source><translation>轮询</translation></message>
    <message><source>Stop</source><translation>停止轮询</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
    <message><source>Not polling</source><translation>未在轮询</translation></message>
    <message><source>On the wall: %1. Next: %2 in %3 s</source><translation>当前预案：%1，下一个：%2，%3秒后</translation></message>
    <message><source>The layout of plan %1 cannot be read; only the matrix was recalled</source><translation>预案%1的布局无法读取，仅调取了矩阵</translation></message>
    <message><source>Waiting: %1 is still being sent (%2 of %3). Next: %4 once it is on the wall</source><translation>等待：%1仍在发送（%2/%3）。下一个：%4，待其发送完毕后</translation></message>
</context>
<context>
    <name>CPlanCore</name>
    <message><source>plan save %1</source><translation>预案保存%1</translation></message>
    <message><source>plan recall %1</source><translation>预案调用%1</translation></message>
</context>
</TS>
